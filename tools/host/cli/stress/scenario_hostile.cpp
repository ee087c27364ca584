// hostile: host objects that misbehave the ways real hosts have. Streams that fail half-way
// (hostile_streams.cpp); a component handler that refuses every notification, or calls back
// into the plug-in from inside them; plug frames whose resizeView calls onSize from inside
// itself, with the asked size or another, or refuses; a run loop that unregisters the
// editor's timer, or takes the editor down, from inside the timer's own callback. Each must
// end in a defined state: no crash, no deadlock (a watchdog ends the run), no leak, every
// gesture ended and the view's window as large as the view says.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "cli/stress/dice.h"
#include "cli/stress/embedded_editor.h"
#include "cli/stress/hostile_streams.h"
#include "cli/stress/scenarios.h"
#include "cli/stress/violation.h"
#include "hostkit/memory_stream.h"
#include "hostkit/plugin.h"

namespace cli::stress {
namespace {

using hostkit::HandlerCall;

// Ends the process when one step takes longer than any could without a deadlock.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mu_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void Step(const char* name) {
    std::lock_guard lock(mu_);
    step_ = name;
    ++serial_;
    wake_.notify_one();
  }

 private:
  void Watch() {
    std::unique_lock lock(mu_);
    while (!done_) {
      const uint64_t seen = serial_;
      if (!wake_.wait_for(lock, std::chrono::seconds(60),
                          [&] { return done_ || serial_ != seen; })) {
        std::fprintf(stderr, "tarnel-host stress: scenario hostile: no progress for 60 s in %s\n",
                     step_);
        std::_Exit(1);
      }
    }
  }

  std::mutex mu_;
  std::condition_variable wake_;
  const char* step_ = "the start";
  uint64_t serial_ = 0;
  bool done_ = false;
  std::thread thread_;
};

// One instance with an editor parent of its own, for the handler, frame and loop cases.
struct Bench {
  XDisplay& x;
  uint32_t parent;
  std::unique_ptr<hostkit::Plugin> plugin;
  hostkit::RunLoop loop;
};

std::unique_ptr<Bench> NewBench(std::shared_ptr<hostkit::Module> module, XDisplay& x) {
  auto b = std::unique_ptr<Bench>(new Bench{x, x.CreateParent(768, 512), nullptr, {}});
  b->plugin = hostkit::Plugin::Create(std::move(module));
  return b;
}

// The usual drag on the Drive knob; the editor is closed at the end, and every gesture the
// handler saw must have ended by then.
void DragAndClose(Bench& b, EmbeddedEditor& editor, int64_t& gestures) {
  Tick(b.loop);
  b.x.Sync();
  editor.PressKnob(0);
  for (int i = 0; i < 3; ++i) {
    Tick(b.loop);
    editor.DragUp(12);
  }
  editor.ReleaseButton();
  Tick(b.loop);
  Tick(b.loop);
  editor.Close();
  std::map<uint32_t, int64_t> open;
  gestures += AddGestures(b.plugin->Handler().Calls(), open);
  ExpectGesturesEnded(open);
  b.x.Sync();
  if (!b.x.Children(b.parent).empty()) throw Violation("the editor left its window behind");
  if (b.loop.TimerCount() + b.loop.HandlerCount() != 0)
    throw Violation("the editor left timers or handlers registered");
}

// Handler `answer` and `during`, installed before the editor opens; `after` checks the end.
void HandlerCase(std::shared_ptr<hostkit::Module> module, XDisplay& x, vst3::tresult answer,
                 const std::function<void(Bench&, EmbeddedEditor&, const HandlerCall&)>& during,
                 int64_t& gestures) {
  auto b = NewBench(std::move(module), x);
  std::unique_ptr<EmbeddedEditor> editor;
  b->plugin->Handler().Misbehave(answer, [&](const HandlerCall& call) {
    if (editor) during(*b, *editor, call);
  });
  b->plugin->Initialize();
  vst3::IEditController* c = b->plugin->Controller();
  const double before = c->vtbl->getParamNormalized(c, 1);
  editor = std::make_unique<EmbeddedEditor>(c, x, b->parent, b->loop, 1);
  DragAndClose(*b, *editor, gestures);
  if (c->vtbl->getParamNormalized(c, 1) == before)
    throw Violation("a drag on the Drive knob left its value as it was");
  editor.reset();
  b->plugin->Close();
}

// A frame whose resizeView does `resize` while the content scale moves under an attached
// view; after each move the view's window must be as large as the view says it is.
int32_t FrameCase(std::shared_ptr<hostkit::Module> module, XDisplay& x,
                  const EmbeddedEditor::Resize& resize) {
  auto b = NewBench(std::move(module), x);
  b->plugin->Initialize();
  EmbeddedEditor editor(b->plugin->Controller(), x, b->parent, b->loop, 1, resize);
  int32_t moves = 0;
  for (double scale : {2.0, 1.5, 1.0, 2.0}) {
    editor.SetScale(scale);
    Tick(b->loop);
    Tick(b->loop);
    x.Sync();
    const auto said = editor.ViewSize();
    const auto has = x.Size(editor.Window());
    if (said != has)
      throw Violation("at scale " + std::to_string(scale) + " the view says " +
                      std::to_string(said.first) + " x " + std::to_string(said.second) +
                      " but its window is " + std::to_string(has.first) + " x " +
                      std::to_string(has.second));
    ++moves;
  }
  editor.Close();
  b->plugin->Close();
  return moves;
}

// onSize from inside resizeView: with the size asked (and the frame's own onSize after it),
// with half of it instead, or not at all with the request refused.
int32_t FrameCases(std::shared_ptr<hostkit::Module> module, XDisplay& x) {
  auto nested = [&](vst3::IPlugView* view, int32_t width, int32_t height, int32_t divisor) {
    vst3::ViewRect r{0, 0, width / divisor, height / divisor};
    view->vtbl->onSize(view, &r);
    return divisor == 1;
  };
  int32_t moves = 0;
  moves += FrameCase(module, x,
                     [&](vst3::IPlugView* v, int32_t w, int32_t h) { return nested(v, w, h, 1); });
  moves += FrameCase(module, x,
                     [&](vst3::IPlugView* v, int32_t w, int32_t h) { return nested(v, w, h, 2); });
  moves += FrameCase(module, x, [](vst3::IPlugView*, int32_t, int32_t) { return false; });
  return moves;
}

}  // namespace

std::string RunHostileScenario(std::shared_ptr<hostkit::Module> module, const ScenarioOptions& o) {
  Watchdog watchdog;
  watchdog.Step("the streams");
  const int64_t stream_calls = RunHostileStreams(module, o.seed);
  auto x = XDisplay::Connect();
  int64_t gestures = 0;
  watchdog.Step("a handler that refuses every call");
  auto nothing = [](Bench&, EmbeddedEditor&, const HandlerCall&) {};
  HandlerCase(module, *x, vst3::kResultFalse, nothing, gestures);

  watchdog.Step("a handler that calls back into the plug-in");
  hostkit::ComponentHandler spare;
  HandlerCase(
      module, *x, vst3::kResultOk,
      [&](Bench& b, EmbeddedEditor&, const HandlerCall& call) {
        vst3::IEditController* c = b.plugin->Controller();
        if (call.kind == HandlerCall::kPerformEdit) {
          c->vtbl->setParamNormalized(c, call.id, call.value);
          c->vtbl->getParamNormalized(c, call.id);
          hostkit::MemoryStream s;
          b.plugin->Component()->vtbl->getState(b.plugin->Component(), s.Iface());
        } else if (call.kind == HandlerCall::kBeginEdit) {
          // Replaced and put back from inside its own call.
          c->vtbl->setComponentHandler(c, spare.Iface());
          c->vtbl->setComponentHandler(c, b.plugin->Handler().Iface());
        } else if (call.kind == HandlerCall::kEndEdit) {
          // The state saved and loaded again, as an undo step would.
          vst3::IComponent* component = b.plugin->Component();
          hostkit::MemoryStream saved;
          component->vtbl->getState(component, saved.Iface());
          hostkit::MemoryStream load(saved.Bytes());
          component->vtbl->setState(component, load.Iface());
        }
      },
      gestures);
  if (!spare.Refs().Balanced()) throw Violation("the spare handler kept references");

  watchdog.Step("a run loop that drops the editor's timer inside its callback");
  HandlerCase(
      module, *x, vst3::kResultOk,
      [](Bench& b, EmbeddedEditor&, const HandlerCall& call) {
        if (call.kind == HandlerCall::kPerformEdit) b.loop.DropTimers();
      },
      gestures);
  watchdog.Step("a host that removes the editor inside its timer's callback");
  HandlerCase(
      module, *x, vst3::kResultOk,
      [](Bench&, EmbeddedEditor& editor, const HandlerCall& call) {
        if (call.kind == HandlerCall::kPerformEdit) editor.Remove();
      },
      gestures);
  watchdog.Step("plug frames that call onSize from inside resizeView");
  const int32_t moves = FrameCases(module, *x);
  return std::to_string(stream_calls) + " state calls over failing streams, " +
         std::to_string(gestures) + " gestures through hostile handlers and run loops, " +
         std::to_string(moves) + " scale changes under hostile frames: all defined";
}

}  // namespace cli::stress
