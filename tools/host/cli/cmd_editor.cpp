// editor: the plug-in's editor in a window of its own, served by the host's run loop, with
// every edit gesture it sends printed as a line on stdout.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/host_window.h"
#include "cli/loaded_plugin.h"
#include "hostkit/host_error.h"
#include "hostkit/module.h"
#include "hostkit/plug_frame.h"
#include "hostkit/plugin.h"
#include "hostkit/run_loop.h"

namespace cli {
namespace {

using hostkit::HostError;
using hostkit::RunLoop;

volatile std::sig_atomic_t interrupted = 0;

// Ctrl-C and SIGTERM end the session the same way closing the window does, so the state is
// still saved.
void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = [](int) { interrupted = 1; };
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// "edit begin 1", "edit perform 1 0.7", "edit end 1"; values in the shortest text that
// reads back as the same double.
void PrintEdits(hostkit::ComponentHandler& handler) {
  const auto calls = handler.Calls();
  if (calls.empty()) return;
  handler.ClearCalls();
  for (const hostkit::HandlerCall& call : calls) {
    switch (call.kind) {
      case hostkit::HandlerCall::kBeginEdit:
        std::printf("edit begin %u\n", call.id);
        break;
      case hostkit::HandlerCall::kPerformEdit: {
        char value[32];
        *std::to_chars(value, value + sizeof value - 1, call.value).ptr = '\0';
        std::printf("edit perform %u %s\n", call.id, value);
        break;
      }
      case hostkit::HandlerCall::kEndEdit:
        std::printf("edit end %u\n", call.id);
        break;
      default:
        break;
    }
  }
  std::fflush(stdout);
}

std::string PlugInName(const hostkit::Module& module) {
  for (const hostkit::ClassInfo& c : module.Classes())
    if (c.category == hostkit::kAudioModuleClass) return c.name;
  return "plug-in";
}

WindowSize ViewSize(vst3::IPlugView* view) {
  vst3::ViewRect r{};
  hostkit::Check(view->vtbl->getSize(view, &r), "IPlugView.getSize");
  const WindowSize s{r.right - r.left, r.bottom - r.top};
  if (s.width <= 0 || s.height <= 0 || s.width > 65535 || s.height > 65535)
    throw HostError("the view reports an unusable size " + std::to_string(s.width) + " x " +
                    std::to_string(s.height));
  return s;
}

void SetScale(vst3::IPlugView* view, double scale) {
  void* obj = nullptr;
  if (view->vtbl->queryInterface(view, vst3::IPlugViewContentScaleSupport_iid.bytes, &obj) !=
          vst3::kResultOk ||
      !obj)
    throw HostError("the editor does not support content scaling");
  auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(obj);
  const vst3::tresult r = scaling->vtbl->setContentScaleFactor(scaling, float(scale));
  scaling->vtbl->release(scaling);
  hostkit::Check(r, "IPlugViewContentScaleSupport.setContentScaleFactor");
}

// The window manager (or the user) gave the window a new size: a resizable view is asked
// what it can take, and the window is fitted to the answer; a fixed one gets its size back.
void FollowWindow(HostWindow& window, vst3::IPlugView* view, WindowSize wanted) {
  if (view->vtbl->canResize(view) == vst3::kResultTrue) {
    vst3::ViewRect r{0, 0, wanted.width, wanted.height};
    if (view->vtbl->checkSizeConstraint(view, &r) == vst3::kResultOk &&
        view->vtbl->onSize(view, &r) == vst3::kResultOk) {
      window.resize({r.right - r.left, r.bottom - r.top});
      return;
    }
  }
  window.resize(ViewSize(view));
}

// Serves the attached view until the window is closed, an interrupt arrives or `seconds`
// (0: no limit) pass.
void Serve(HostWindow& window, RunLoop& loop, vst3::IPlugView* view,
           hostkit::ComponentHandler& handler, double seconds) {
  const auto start = RunLoop::Clock::now();
  const auto end = start + std::chrono::duration_cast<RunLoop::Clock::duration>(
                               std::chrono::duration<double>(seconds));
  while (!interrupted) {
    const WindowEvents events = window.TakeEvents();
    if (events.close_requested) break;
    if (events.resized) FollowWindow(window, view, *events.resized);
    PrintEdits(handler);
    window.Flush();
    auto wait = std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::seconds(1));
    if (seconds > 0) {
      const auto left = end - RunLoop::Clock::now();
      if (left <= RunLoop::Clock::duration::zero()) break;
      wait = std::min(wait, left);
    }
    pollfd own{window.Fd(), POLLIN, 0};
    loop.RunOnce({&own, 1}, wait);
    PrintEdits(handler);
  }
}

// Embeds the view in the window and serves it until the session ends; the view is released
// in any case. Returns what the view and the host objects were left with.
std::vector<std::string> ServeEditor(HostWindow& window, vst3::IPlugView* view,
                                     const hostkit::Module& module,
                                     hostkit::ComponentHandler& handler,
                                     std::optional<double> scale, double seconds) {
  std::vector<std::string> problems;
  RunLoop loop;
  bool shown = false;
  hostkit::PlugFrame frame(loop, [&](int32_t width, int32_t height) {
    if (shown) window.resize({width, height});
    return true;
  });
  frame.SetView(view);
  try {
    if (view->vtbl->isPlatformTypeSupported(view, vst3::kPlatformTypeX11EmbedWindowID) !=
        vst3::kResultTrue)
      throw HostError(std::string("the editor does not support ") +
                      vst3::kPlatformTypeX11EmbedWindowID);
    hostkit::Check(view->vtbl->setFrame(view, frame.Iface()), "IPlugView.setFrame");
    if (scale) SetScale(view, *scale);
    const WindowSize size = ViewSize(view);
    window.Show(size, PlugInName(module) + " \u2014 " + hostkit::kHostName,
                view->vtbl->canResize(view) != vst3::kResultTrue);
    shown = true;
    hostkit::Check(view->vtbl->attached(view, reinterpret_cast<void*>(uintptr_t(window.Id())),
                                        vst3::kPlatformTypeX11EmbedWindowID),
                   "IPlugView.attached");
    std::printf("editor open: %d x %d in window 0x%x\n", window.size().width, window.size().height,
                window.Id());
    std::fflush(stdout);
    CatchInterrupts();
    Serve(window, loop, view, handler, seconds);
    if (view->vtbl->removed(view) != vst3::kResultOk)
      problems.push_back("IPlugView.removed refused");
  } catch (...) {
    view->vtbl->setFrame(view, nullptr);
    view->vtbl->release(view);
    throw;
  }
  PrintEdits(handler);  // a gesture cut short by the removal ends here
  view->vtbl->setFrame(view, nullptr);
  if (const uint32_t left = view->vtbl->release(view); left != 0)
    problems.push_back("the view kept " + std::to_string(left) + " references after release");
  if (loop.TimerCount() + loop.HandlerCount() != 0)
    problems.push_back("the editor left " + std::to_string(loop.TimerCount()) + " timers and " +
                       std::to_string(loop.HandlerCount()) + " descriptor handlers registered");
  if (!frame.Refs().Balanced())
    problems.push_back("the plug frame was left with unbalanced references");
  if (!loop.Refs().Balanced())
    problems.push_back("the run loop was left with unbalanced references");
  return problems;
}

}  // namespace

int RunEditor(const Words& words) {
  const Args args = ParseArgs(words, {"--state", "--save-state", "--scale", "--seconds"}, {});
  ExpectPositional(args, 1, "BUNDLE");
  const double seconds = args.Number("--seconds", 0);
  std::optional<double> scale;
  if (args.Option("--scale")) scale = args.Number("--scale", 1);
  std::vector<uint8_t> state;
  if (const auto path = args.Option("--state")) state = ReadBytes(*path);

  // Before anything is loaded, so a missing X server is the only complaint.
  auto window = HostWindow::Connect();
  LoadedPlugin loaded(args.positional[0]);
  hostkit::Plugin& plugin = loaded.Instance();
  if (args.Option("--state")) plugin.SetState(state);
  vst3::IEditController* controller = plugin.Controller();
  if (!controller) throw HostError("the plug-in serves no IEditController");
  vst3::IPlugView* view = controller->vtbl->createView(controller, vst3::kEditorViewType);
  if (!view) throw HostError("the plug-in offers no editor (createView returned null)");
  const std::vector<std::string> problems =
      ServeEditor(*window, view, loaded.Module(), plugin.Handler(), scale, seconds);
  window.reset();

  if (const auto path = args.Option("--save-state")) {
    const std::vector<uint8_t> blob = plugin.GetState();
    WriteBytes(*path, blob);
    std::printf("saved %zu bytes of state to %s\n", blob.size(), path->c_str());
  }
  loaded.Close();
  for (const std::string& p : problems) std::fprintf(stderr, "tarnel-host: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace cli
