// Pixel conversion and upload of editor frames to a private X server through the native
// window's Present, each beside a plain memcpy of the same RGBA bytes in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ui/native/native.h"
#include "ui/xserver.h"  // from tests/

namespace {

namespace native = ui::native;

constexpr int frameWidth = 1536;
constexpr int frameHeight = 1024;

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// rows: 0 for the whole frame, else that many rows from the middle.
void present(benchmark::State& state, int rows) {
  if (!uitest::XServer::get().running()) {
    state.SkipWithError("no X server: /usr/bin/Xvfb is missing or could not start");
    return;
  }
  uitest::Client host;
  // Screen 1 is large enough to show the whole frame, so the server draws every pixel.
  const xcb_window_t parent = host.parent(frameWidth, frameHeight, 1);
  native::Options options;
  options.Size = {frameWidth, frameHeight};
  auto opened = native::Open(native::kX11EmbedWindowID, parent, options);
  if (!opened) {
    state.SkipWithError(("native window: " + opened.error().text()).c_str());
    return;
  }
  std::shared_ptr<native::Window> window = opened.value();

  std::vector<std::uint8_t> pixels(std::size_t(frameWidth) * frameHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 + (i >> 12));
  const native::Rectangle bounds{{0, 0}, {frameWidth, frameHeight}};
  const native::RGBAView view{pixels.data(), frameWidth * 4, bounds};
  const int top = rows == 0 ? 0 : (frameHeight - rows) / 2;
  const native::Rectangle changed =
      rows == 0 ? bounds : native::Rectangle{{0, top}, {frameWidth, top + rows}};
  const std::size_t bytes = std::size_t(changed.Dy()) * frameWidth * 4;
  std::vector<std::uint8_t> copy(pixels.size());

  // The first Present sizes the window's frame and sends everything; later ones keep it.
  if (heddle::Error err = window->Present(view, bounds)) {
    state.SkipWithError(("present: " + err.text()).c_str());
    return;
  }
  window->Pump(0);

  double presentSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const double t0 = seconds();
    const heddle::Error err = window->Present(view, changed);
    window->Pump(0);  // a round trip: the server has drawn the rows
    const double t1 = seconds();
    std::memcpy(copy.data() + std::size_t(top) * frameWidth * 4,
                pixels.data() + std::size_t(top) * frameWidth * 4, bytes);
    benchmark::ClobberMemory();
    const double t2 = seconds();
    if (err) {
      state.SkipWithError(("present: " + err.text()).c_str());
      break;
    }
    presentSeconds += t1 - t0;
    copySeconds += t2 - t1;
    state.SetIterationTime(t1 - t0);
  }
  const double n = double(state.iterations());
  if (n == 0 || presentSeconds <= 0) return;
  state.counters["present_ms"] = 1e3 * presentSeconds / n;
  state.counters["present_MBps"] = double(bytes) * n / presentSeconds / 1e6;
  state.counters["memcpy_ms"] = 1e3 * copySeconds / n;
  state.counters["memcpy_MBps"] = copySeconds > 0 ? double(bytes) * n / copySeconds / 1e6 : 0;
  state.counters["present_over_memcpy"] = copySeconds > 0 ? presentSeconds / copySeconds : 0;
  window->Close();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("x11_present/full_1536x1024", present, 0)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("x11_present/rows20_1536x1024", present, 20)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
