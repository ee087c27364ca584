// editor: the plug-in's editor in a window of its own, served by the host's run loop, with
// every edit gesture it sends printed as a line on stdout.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/edition.h"
#include "cli/files.h"
#include "cli/host_window.h"
#include "cli/interrupts.h"
#include "cli/loaded_plugin.h"
#include "hostkit/host_error.h"
#include "hostkit/plug_frame.h"
#include "hostkit/plugin.h"
#include "hostkit/run_loop.h"

namespace cli {
namespace {

using hostkit::HostError;
using hostkit::RunLoop;

// The units of each parameter, as params shows them.
using Units = std::map<vst3::ParamID, std::string>;

Units UnitsOf(hostkit::Plugin& plugin) {
  Units units;
  for (const hostkit::ParamInfo& p : plugin.Parameters()) units[p.id] = p.units;
  return units;
}

// "(40 S <> H)": the plain value as the plug-in writes it, with its unit.
std::string PlainText(hostkit::Plugin& plugin, const Units& units, vst3::ParamID id, double value) {
  try {
    std::string text = plugin.ValueText(id, value);
    if (const auto it = units.find(id); it != units.end() && !it->second.empty())
      text += " " + it->second;
    return " (" + text + ")";
  } catch (const HostError&) {
    return "";
  }
}

// "edit begin 1", "edit perform 1 0.7 (40 S <> H)", "edit end 1": the normalized value in the
// shortest text that reads back as the same double, then the plain value.
void PrintEdits(hostkit::Plugin& plugin, const Units& units) {
  hostkit::ComponentHandler& handler = plugin.Handler();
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
        std::printf("edit perform %u %s%s\n", call.id, value,
                    PlainText(plugin, units, call.id, call.value).c_str());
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
  const std::optional<vst3::tresult> r = hostkit::SetContentScale(view, scale);
  if (!r) throw HostError("the editor does not support content scaling");
  hostkit::Check(*r, "IPlugViewContentScaleSupport.setContentScaleFactor");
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
void Serve(HostWindow& window, RunLoop& loop, vst3::IPlugView* view, hostkit::Plugin& plugin,
           const Units& units, double seconds) {
  const auto start = RunLoop::Clock::now();
  const auto end = start + std::chrono::duration_cast<RunLoop::Clock::duration>(
                               std::chrono::duration<double>(seconds));
  while (!Interrupted()) {
    const WindowEvents events = window.TakeEvents();
    if (events.close_requested) break;
    if (events.resized) FollowWindow(window, view, *events.resized);
    PrintEdits(plugin, units);
    window.Flush();
    auto wait = std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::seconds(1));
    if (seconds > 0) {
      const auto left = end - RunLoop::Clock::now();
      if (left <= RunLoop::Clock::duration::zero()) break;
      wait = std::min(wait, left);
    }
    pollfd own{window.Fd(), POLLIN, 0};
    loop.RunOnce({&own, 1}, wait);
    PrintEdits(plugin, units);
  }
}

// Embeds the view in the window and serves it until the session ends; the view is released
// in any case. Returns what the view and the host objects were left with.
std::vector<std::string> ServeEditor(HostWindow& window, vst3::IPlugView* view,
                                     const std::string& name, hostkit::Plugin& plugin,
                                     std::optional<double> scale, double seconds) {
  const Units units = UnitsOf(plugin);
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
    window.Show(size, name + " \u2014 " + hostkit::kHostName,
                view->vtbl->canResize(view) != vst3::kResultTrue);
    shown = true;
    hostkit::Check(view->vtbl->attached(view, reinterpret_cast<void*>(uintptr_t(window.Id())),
                                        vst3::kPlatformTypeX11EmbedWindowID),
                   "IPlugView.attached");
    std::printf("editor open: %d x %d in window 0x%x\n", window.size().width, window.size().height,
                window.Id());
    std::fflush(stdout);
    // Ctrl-C ends the session the way closing the window does, so the state is still saved.
    CatchInterrupts();
    Serve(window, loop, view, plugin, units, seconds);
    if (view->vtbl->removed(view) != vst3::kResultOk)
      problems.push_back("IPlugView.removed refused");
  } catch (...) {
    view->vtbl->setFrame(view, nullptr);
    view->vtbl->release(view);
    throw;
  }
  PrintEdits(plugin, units);  // a gesture cut short by the removal ends here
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

// The editor kit's range of content scales.
constexpr double kMinScale = 0.5, kMaxScale = 8;

}  // namespace

int RunEditor(const Words& words) {
  const Args args = ParseArgs(words, {"--state", "--save-state", "--scale", "--seconds"}, {});
  ExpectPositional(args, 1, "BUNDLE");
  if (const EditionFormat& format = FormatOf(args.positional[0]); format.editor_hosts)
    throw HostError(args.positional[0] + " is " + format.called +
                    "; the editor command opens VST 3 editors, and " + format.editor_hosts +
                    " opens the " + format.name + " edition's editor");
  const double seconds = args.Number("--seconds", 0);
  std::optional<double> scale;
  if (args.Option("--scale")) {
    scale = args.Number("--scale", 1);
    if (*scale < kMinScale || *scale > kMaxScale)
      throw UsageError("--scale must be between 0.5 and 8");
  }
  const auto state_path = args.Option("--state");
  std::vector<uint8_t> state;
  if (state_path) state = ReadBytes(*state_path);
  // Where the session's tweaks go must be writable before the session starts.
  std::optional<OutputFile> save;
  if (const auto path = args.Option("--save-state")) save.emplace(*path);

  // Before anything is loaded, so a missing X server is the only complaint about the session.
  auto window = HostWindow::Connect();
  LoadedPlugin loaded(args.positional[0]);
  hostkit::Plugin& plugin = loaded.Instance();
  if (state_path) loaded.LoadState(*state_path, state);
  vst3::IEditController* controller = plugin.Controller();
  if (!controller) throw HostError("the plug-in serves no IEditController");
  vst3::IPlugView* view = controller->vtbl->createView(controller, vst3::kEditorViewType);
  if (!view) throw HostError("the plug-in offers no editor (createView returned null)");
  const std::vector<std::string> problems =
      ServeEditor(*window, view, loaded.Name(), plugin, scale, seconds);
  window.reset();

  if (save) {
    const std::vector<uint8_t> blob = plugin.GetState();
    save->Write(blob);
    save->Commit();
    std::printf("saved %zu bytes of state to %s\n", blob.size(), save->Path().c_str());
  }
  loaded.Close();
  for (const std::string& p : problems) std::fprintf(stderr, "tarnel-host: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace cli
