// Pixel conversion and upload of editor frames to a private X server through the native
// window's Present, each beside a plain memcpy of the same RGBA bytes in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "support/xserver.h"  // from tests/
#include "ui/native/native.h"

namespace {

namespace native = ui::native;

constexpr int kFrameWidth = 1536;
constexpr int kFrameHeight = 1024;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// rows: 0 for the whole frame, else that many rows from the middle.
void Present(benchmark::State& state, int rows) {
  if (!uitest::XServer::get().Running()) {
    state.SkipWithError("no X server: /usr/bin/Xvfb is missing or could not start");
    return;
  }
  uitest::Client host;
  // Screen 1 is large enough to show the whole frame, so the server draws every pixel.
  const xcb_window_t parent = host.Parent(kFrameWidth, kFrameHeight, 1);
  native::Options options;
  options.size = {kFrameWidth, kFrameHeight};
  auto opened = native::Open(heddle::editor::EditorPlatform::kX11, parent, options);
  if (!opened) {
    state.SkipWithError(("native window: " + opened.error().Text()).c_str());
    return;
  }
  std::shared_ptr<native::Window> window = opened.value();

  std::vector<std::uint8_t> frame(std::size_t(kFrameWidth) * kFrameHeight * 4);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::uint8_t(i * 7 + (i >> 12));
  const pixels::Rect bounds{{0, 0}, {kFrameWidth, kFrameHeight}};
  const pixels::ConstRgbaView view{frame.data(), kFrameWidth * 4, bounds};
  const int top = rows == 0 ? 0 : (kFrameHeight - rows) / 2;
  const pixels::Rect changed =
      rows == 0 ? bounds : pixels::Rect{{0, top}, {kFrameWidth, top + rows}};
  const std::size_t bytes = std::size_t(changed.Height()) * kFrameWidth * 4;
  std::vector<std::uint8_t> copy(frame.size());

  // The first Present sizes the window's frame and sends everything; later ones keep it.
  if (heddle::Error err = window->Present(view, bounds)) {
    state.SkipWithError(("present: " + err.Text()).c_str());
    return;
  }
  window->Pump(0);

  double present_seconds = 0, copy_seconds = 0;
  for (auto _ : state) {
    const double t0 = Seconds();
    const heddle::Error err = window->Present(view, changed);
    window->Pump(0);  // a round trip: the server has drawn the rows
    const double t1 = Seconds();
    std::memcpy(copy.data() + std::size_t(top) * kFrameWidth * 4,
                frame.data() + std::size_t(top) * kFrameWidth * 4, bytes);
    benchmark::ClobberMemory();
    const double t2 = Seconds();
    if (err) {
      state.SkipWithError(("present: " + err.Text()).c_str());
      break;
    }
    present_seconds += t1 - t0;
    copy_seconds += t2 - t1;
    state.SetIterationTime(t1 - t0);
  }
  const double n = double(state.iterations());
  if (n == 0 || present_seconds <= 0) return;
  state.counters["present_ms"] = 1e3 * present_seconds / n;
  state.counters["present_MBps"] = double(bytes) * n / present_seconds / 1e6;
  state.counters["memcpy_ms"] = 1e3 * copy_seconds / n;
  state.counters["memcpy_MBps"] = copy_seconds > 0 ? double(bytes) * n / copy_seconds / 1e6 : 0;
  state.counters["present_over_memcpy"] = copy_seconds > 0 ? present_seconds / copy_seconds : 0;
  window->Close();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("x11_present/full_1536x1024", Present, 0)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("x11_present/rows20_1536x1024", Present, 20)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  return bench::RunRegistered(argc, argv);
}
