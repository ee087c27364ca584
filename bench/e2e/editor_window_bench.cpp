// The amp head as a user meets it: the built bundle's editor in a window of a private X server,
// driven as a host drives it (the view's timer on a run loop, input through the server).
//
//   editor_window/first_frame/scale2   attach to the first complete frame on screen, in-process;
//                                      cold_* for the process's first editor
//   editor_window/host_start/scale1    tarnel-host started to its first frame on screen
//   editor_window/knob_step/scaleN     one move of a knob drag: its tick's CPU time; idle_tick_*
//                                      for a tick without a move (the run loop and the window's
//                                      round trip to the server), repaint_upload_* the difference
//   editor_window/drag_replay/scale2   200 moves a second for 2 s: CPU share, moves still
//                                      waiting at the end (behind) and never handled (dropped)
//
// TARNEL_BUNDLE and TARNEL_HOST name another build's bundle and tarnel-host, so that two builds
// are measured in one sitting. Given two or more CPUs (taskset -c N,M) the X server gets the
// others, and the figures of this thread stay its own.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/plug_frame.h"
#include "hostkit/plugin.h"
#include "hostkit/run_loop.h"
#include "support/bench_support.h"
#include "support/xserver.h"  // from tests/

namespace {

using Clock = std::chrono::steady_clock;
constexpr vst3::ParamID kDrive = 1;
constexpr double kDriveX = 93, kKnobY = 270;  // the Drive knob's centre, logical

std::string Setting(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// Pages this thread touched first so far: a cold editor's fresh buffers, counted exactly.
long ThreadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// CPU seconds the X server used so far.
double ServerSeconds() {
  std::ifstream stat("/proc/" + std::to_string(uitest::XServer::get().Pid()) + "/stat");
  std::string field;
  for (int i = 0; i < 13 && stat >> field;) ++i;  // pid to cmajflt
  long user = 0, system = 0;
  stat >> user >> system;
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// This thread on the first CPU it may use, the X server on the others when there are any.
void SplitCpus() {
  static bool done = false;
  if (done || !uitest::XServer::get().Running()) return;
  done = true;
  cpu_set_t all;
  if (sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < 2) return;
  cpu_set_t mine, rest = all;
  CPU_ZERO(&mine);
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (!CPU_ISSET(c, &all)) continue;
    CPU_SET(c, &mine);
    CPU_CLR(c, &rest);
    break;
  }
  sched_setaffinity(0, sizeof mine, &mine);
  sched_setaffinity(uitest::XServer::get().Pid(), sizeof rest, &rest);
}

std::shared_ptr<hostkit::Module> Bundle() {
  static auto module = hostkit::Module::Open(Setting("TARNEL_BUNDLE", TARNEL_BUNDLE_PATH));
  return module;
}

// Enough of an ordinary picture: a row whose pixels are neither the server's black nor its
// white, as no blank window and no root pattern is.
bool Painted(const uitest::Client& x, xcb_window_t w, int width, int y) {
  const std::vector<uint32_t> row = [&] {
    std::vector<uint32_t> out;
    auto* r = xcb_get_image_reply(
        x.c,
        xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, int16_t(y), uint16_t(width), 1, ~0u),
        nullptr);
    if (r == nullptr) return out;
    const uint8_t* p = xcb_get_image_data(r);
    for (int i = 0; i + 4 <= xcb_get_image_data_length(r); i += 4)
      out.push_back(p[i] | p[i + 1] << 8 | p[i + 2] << 16);
    std::free(r);
    return out;
  }();
  int plain = 0;
  for (uint32_t px : row) plain += px == 0 || px == 0xFFFFFF;
  return !row.empty() && plain * 10 < int(row.size());
}

// Waits until the window's top and bottom rows show a picture; false after two seconds.
bool AwaitPicture(const uitest::Client& x, xcb_window_t w, int width, int height) {
  const auto give_up = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < give_up) {
    if (Painted(x, w, width, height - 1) && Painted(x, w, width, 0)) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// One instance's editor attached to a parent window of its own, served by a run loop.
class Session {
 public:
  explicit Session(double scale)
      : plugin_(hostkit::Plugin::Create(Bundle())),
        frame_(loop_, [](int32_t, int32_t) { return true; }),
        width_(int(768 * scale)),
        height_(int(512 * scale)),
        scale_(scale) {
    plugin_->Initialize();
    plugin_->SetNormalized(kDrive, 0.5);
    parent_ = x_.Parent(width_, height_, 1);
  }
  ~Session() {
    if (view_) Close();
    plugin_->Close();
  }

  // False, with the reason, when the view cannot be opened.
  std::optional<std::string> Open() {
    vst3::IEditController* c = plugin_->Controller();
    view_ = c->vtbl->createView(c, vst3::kEditorViewType);
    if (!view_) return "no editor view";
    frame_.SetView(view_);
    view_->vtbl->setFrame(view_, frame_.Iface());
    const std::optional<vst3::tresult> scaled = hostkit::SetContentScale(view_, scale_);
    if (!scaled) return "no content scaling";
    if (*scaled != vst3::kResultOk) return "scale refused";
    if (view_->vtbl->attached(view_, reinterpret_cast<void*>(uintptr_t(parent_)),
                              vst3::kPlatformTypeX11EmbedWindowID) != vst3::kResultOk)
      return "attach refused";
    const std::vector<xcb_window_t> children = x_.Children(parent_);
    if (children.size() != 1) return "no editor window";
    child_ = children[0];
    return std::nullopt;
  }
  // Opens the view and presses on Drive's knob; its edits so far are dropped.
  std::optional<std::string> Grab() {
    if (auto err = Open()) return err;
    Press(kDriveX, kKnobY);
    Serve(Clock::now() + std::chrono::milliseconds(50));
    TakeDriveEdits();
    return std::nullopt;
  }
  void Close() {
    view_->vtbl->removed(view_);
    view_->vtbl->setFrame(view_, nullptr);
    view_->vtbl->release(view_);
    view_ = nullptr;
  }

  bool AwaitPicture() const { return ::AwaitPicture(x_, parent_, width_, height_); }
  // Runs the loop (the view's timer among its callbacks) until `until`.
  void Serve(Clock::time_point until) {
    while (Clock::now() < until) loop_.RunOnce({}, until - Clock::now());
  }
  // A press, a move or a release of the left button at the logical point.
  void Press(double x, double y) {
    x_.Send(child_, XCB_EVENT_MASK_BUTTON_PRESS,
            uitest::ButtonEvent(XCB_BUTTON_PRESS, child_, 1, Device(x), Device(y)));
  }
  void Move(double x, double y) {
    x_.Send(child_, XCB_EVENT_MASK_BUTTON_MOTION,
            uitest::MotionEvent(child_, Device(x), Device(y), XCB_BUTTON_MASK_1));
  }
  void Release(double x, double y) {
    x_.Send(child_, XCB_EVENT_MASK_BUTTON_RELEASE,
            uitest::ButtonEvent(XCB_BUTTON_RELEASE, child_, 1, Device(x), Device(y),
                                XCB_BUTTON_MASK_1));
  }
  // Drive's values the host was sent since the last call.
  long TakeDriveEdits() {
    long n = 0;
    for (const hostkit::HandlerCall& call : plugin_->Handler().Calls())
      n += call.kind == hostkit::HandlerCall::kPerformEdit && call.id == kDrive;
    plugin_->Handler().ClearCalls();
    return n;
  }

 private:
  int Device(double logical) const { return int(logical * scale_); }

  uitest::Client x_;
  std::unique_ptr<hostkit::Plugin> plugin_;
  hostkit::RunLoop loop_;
  hostkit::PlugFrame frame_;
  vst3::IPlugView* view_ = nullptr;
  xcb_window_t parent_ = 0, child_ = 0;
  int width_, height_;
  double scale_;
};

bool NeedServer(benchmark::State& state) {
  if (uitest::XServer::get().Running()) {
    SplitCpus();
    return true;
  }
  state.SkipWithError("no X server: /usr/bin/Xvfb is missing or could not start");
  return false;
}

void FirstFrame(benchmark::State& state, double scale) {
  if (!NeedServer(state)) return;
  // The process's first editor decodes its artwork too: its wall and thread CPU time and the
  // pages its thread touched first.
  static std::optional<double> cold, cold_cpu, cold_faults;
  double total = 0, cpu = 0, server = 0;
  for (auto _ : state) {
    Session s(scale);
    const double server0 = ServerSeconds();
    const long f0 = ThreadFaults();
    const double c0 = bench::ThreadSeconds();
    const auto t0 = Clock::now();
    if (auto err = s.Open()) {
      state.SkipWithError(err->c_str());
      return;
    }
    const double c1 = bench::ThreadSeconds();
    const long f1 = ThreadFaults();
    if (!s.AwaitPicture()) {
      state.SkipWithError("no picture within two seconds");
      return;
    }
    const double t = Seconds(Clock::now() - t0);
    if (!cold) cold = t, cold_cpu = c1 - c0, cold_faults = double(f1 - f0);
    total += t;
    cpu += c1 - c0;
    server += ServerSeconds() - server0;
    state.SetIterationTime(t);
  }
  const double n = double(state.iterations());
  state.counters["first_frame_ms"] = 1e3 * total / n;
  state.counters["attach_cpu_ms"] = 1e3 * cpu / n;
  state.counters["server_cpu_ms"] = 1e3 * server / n;
  state.counters["cold_ms"] = 1e3 * *cold;
  state.counters["cold_cpu_ms"] = 1e3 * *cold_cpu;
  state.counters["cold_faults"] = *cold_faults;
}

// tarnel-host's window on screen 0 at the origin, as no window manager moves it.
void HostStart(benchmark::State& state) {
  if (!NeedServer(state)) return;
  const std::string host = Setting("TARNEL_HOST", TARNEL_HOST_PATH);
  const std::string bundle = Setting("TARNEL_BUNDLE", TARNEL_BUNDLE_PATH);
  uitest::Client x;
  const xcb_window_t root = x.Screen(0)->root;
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      execl(host.c_str(), host.c_str(), "editor", bundle.c_str(), "--seconds", "5",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const bool shown = AwaitPicture(x, root, 768, 512);
    const double t = Seconds(Clock::now() - t0);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) {
      state.SkipWithError(("no picture from " + host).c_str());
      return;
    }
    // The next start must not see this one's picture.
    while (Painted(x, root, 768, 511)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    total += t;
    state.SetIterationTime(t);
  }
  state.counters["first_frame_ms"] = 1e3 * total / double(state.iterations());
}

// Each iteration: one move of 2 device pixels and the tick that handles it, then a tick without a
// move, timed apart.
void KnobStep(benchmark::State& state, double scale) {
  if (!NeedServer(state)) return;
  Session s(scale);
  if (auto err = s.Grab()) {
    state.SkipWithError(err->c_str());
    return;
  }
  // Thread CPU seconds of serving one tick of the view's timer.
  const auto tick = [&s] {
    const double c0 = bench::ThreadSeconds();
    s.Serve(Clock::now() + std::chrono::milliseconds(17));
    return bench::ThreadSeconds() - c0;
  };
  double cpu = 0, idle = 0, y = kKnobY;
  int direction = -1;
  long steps = 0;
  const double server0 = ServerSeconds();
  for (auto _ : state) {
    if (++steps % 40 == 0) direction = -direction;  // stays within the range
    y += direction * 2 / scale;
    s.Move(kDriveX, y);
    const double step = tick();
    cpu += step;
    state.SetIterationTime(step);
    idle += tick();
  }
  const double server = ServerSeconds() - server0;
  s.Release(kDriveX, y);
  const long edits = s.TakeDriveEdits();
  const double n = double(state.iterations());
  state.counters["step_cpu_ms"] = 1e3 * cpu / n;
  state.counters["idle_tick_cpu_ms"] = 1e3 * idle / n;
  state.counters["repaint_upload_ms"] = 1e3 * (cpu - idle) / n;
  state.counters["server_cpu_ms"] = 1e3 * server / n;
  state.counters["edits_per_move"] = double(edits) / n;
}

// A drag recorded as moves of 1 to 3 device pixels, up and down over a fifth of the range,
// replayed at 200 moves a second while the host's loop serves the view.
void DragReplay(benchmark::State& state, double scale) {
  if (!NeedServer(state)) return;
  constexpr int kMoves = 400;
  constexpr auto kInterval = std::chrono::milliseconds(5);
  for (auto _ : state) {
    Session s(scale);
    if (auto err = s.Grab()) {
      state.SkipWithError(err->c_str());
      return;
    }
    double y = kKnobY * scale;
    const double server0 = ServerSeconds();
    const double c0 = bench::ThreadSeconds();
    const auto t0 = Clock::now();
    for (int i = 0; i < kMoves; ++i) {
      const int step = 1 + i % 3;
      y += (i / 40) % 2 == 0 ? -step : step;
      s.Move(kDriveX, y / scale);
      s.Serve(t0 + (i + 1) * kInterval);
    }
    // One more tick for the last moves; what is left then lags behind the hand.
    s.Serve(Clock::now() + std::chrono::milliseconds(20));
    const double wall = Seconds(Clock::now() - t0);
    const double cpu = bench::ThreadSeconds() - c0;
    const double server = ServerSeconds() - server0;
    long edits = s.TakeDriveEdits();
    const long behind = kMoves - edits;
    s.Serve(Clock::now() + std::chrono::seconds(2));
    edits += s.TakeDriveEdits();
    s.Release(kDriveX, y / scale);
    state.SetIterationTime(wall);
    state.counters["cpu_share"] = cpu / wall;
    state.counters["server_share"] = server / wall;
    state.counters["moves"] = kMoves;
    state.counters["behind"] = double(behind);
    state.counters["dropped"] = double(kMoves - edits);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("editor_window/first_frame/scale2", FirstFrame, 2.0)
      ->UseManualTime()
      ->Iterations(10)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("editor_window/host_start/scale1", HostStart)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  for (const double scale : {1.0, 2.0}) {
    benchmark::RegisterBenchmark(
        ("editor_window/knob_step/scale" + std::to_string(int(scale))).c_str(), KnobStep, scale)
        ->UseManualTime()
        ->Iterations(120)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("editor_window/drag_replay/scale2", DragReplay, 2.0)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  return bench::RunRegistered(argc, argv);
}
