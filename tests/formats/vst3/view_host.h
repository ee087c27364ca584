// A host's side of the plug view written for the tests: component handler, plug frame and
// run loop with reference counts, plus a processor whose editor records what it is asked.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/vst3/abi.h"
#include "formats/vst3/harness.h"
#include "heddle/bus/configuration.h"
#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "heddle/param/builder.h"
#include "heddle/param/registry.h"

namespace viewtest {

using namespace vst3;
using heddle::Error;
using heddle::editor::EditorContext;
using heddle::editor::EditorKey;
using heddle::editor::EditorPlatform;
using heddle::editor::EditorSize;
using vst3test::Instance;

template <typename Self, typename Iface>
Self* From(Iface* i) {
  return *reinterpret_cast<Self**>(reinterpret_cast<char*>(i) + sizeof(void*));
}

struct HandlerCall {
  char kind;  // 'b' begin, 'p' perform, 'e' end
  uint32_t id;
  double value;
  bool operator==(const HandlerCall&) const = default;
};

struct FakeHandler {
  struct Iface {
    const IComponentHandlerVtbl* vtbl;
    FakeHandler* self;
  } iface{&kVtbl, this};
  int refs = 1;
  std::vector<HandlerCall> calls;

  IComponentHandler* get() { return reinterpret_cast<IComponentHandler*>(&iface); }

  static FakeHandler* Of(IComponentHandler* h) { return From<FakeHandler>(h); }
  static tresult Query(IComponentHandler* h, const uint8_t* iid, void** obj) {
    if (sameIID(iid, FUnknown_iid) || sameIID(iid, IComponentHandler_iid)) {
      ++Of(h)->refs;
      *obj = h;
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  static uint32_t AddRef(IComponentHandler* h) { return ++Of(h)->refs; }
  static uint32_t release(IComponentHandler* h) { return --Of(h)->refs; }
  static tresult begin(IComponentHandler* h, ParamID id) {
    Of(h)->calls.push_back({'b', id, 0});
    return kResultOk;
  }
  static tresult Perform(IComponentHandler* h, ParamID id, ParamValue v) {
    Of(h)->calls.push_back({'p', id, v});
    return kResultOk;
  }
  static tresult end(IComponentHandler* h, ParamID id) {
    Of(h)->calls.push_back({'e', id, 0});
    return kResultOk;
  }
  static tresult Restart(IComponentHandler*, int32_t) { return kResultOk; }
  static constexpr IComponentHandlerVtbl kVtbl = {Query,   AddRef, release, begin,
                                                  Perform, end,    Restart};
};

// The host's frame; it answers IRunLoop when offer_run_loop is set. Registered timers are
// held with one reference each, as a host keeps them, until they are unregistered.
struct FakeFrame {
  struct FrameIface {
    const IPlugFrameVtbl* vtbl;
    FakeFrame* self;
  } frame{&kFrameVtbl, this};
  struct LoopIface {
    const IRunLoopVtbl* vtbl;
    FakeFrame* self;
  } loop{&kLoopVtbl, this};

  int frame_refs = 1;
  int loop_refs = 1;
  bool offer_run_loop = true;
  tresult register_result = kResultOk;
  tresult resize_result = kResultOk;
  struct Resize {
    IPlugView* view;
    ViewRect rect;
  };
  std::vector<Resize> resizes;
  std::function<void()> during_resize;
  struct Timer {
    ITimerHandler* handler;
    uint64_t ms;
  };
  std::vector<Timer> timers;  // live registrations
  std::vector<uint64_t> registered_ms;
  int unregistered = 0;

  IPlugFrame* get() { return reinterpret_cast<IPlugFrame*>(&frame); }

  // One tick for every timer registered now and still registered when its turn comes.
  void Fire() {
    std::vector<Timer> now = timers;
    for (const Timer& t : now) {
      bool live = false;
      for (const Timer& r : timers) live = live || r.handler == t.handler;
      if (live) t.handler->vtbl->onTimer(t.handler);
    }
  }

  static FakeFrame* Of(IPlugFrame* f) { return From<FakeFrame>(f); }
  static FakeFrame* Of(IRunLoop* l) { return From<FakeFrame>(l); }

  static tresult FrameQuery(IPlugFrame* f, const uint8_t* iid, void** obj) {
    FakeFrame* s = Of(f);
    if (sameIID(iid, IRunLoop_iid) && s->offer_run_loop) {
      ++s->loop_refs;
      *obj = &s->loop;
      return kResultOk;
    }
    if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPlugFrame_iid)) {
      ++s->frame_refs;
      *obj = f;
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  static uint32_t FrameAddRef(IPlugFrame* f) { return ++Of(f)->frame_refs; }
  static uint32_t FrameRelease(IPlugFrame* f) { return --Of(f)->frame_refs; }
  static tresult ResizeView(IPlugFrame* f, IPlugView* view, ViewRect* rect) {
    FakeFrame* s = Of(f);
    s->resizes.push_back({view, *rect});
    if (s->during_resize) s->during_resize();
    return s->resize_result;
  }
  static constexpr IPlugFrameVtbl kFrameVtbl = {FrameQuery, FrameAddRef, FrameRelease, ResizeView};

  static tresult LoopQuery(IRunLoop*, const uint8_t*, void** obj) {
    *obj = nullptr;
    return kNoInterface;
  }
  static uint32_t LoopAddRef(IRunLoop* l) { return ++Of(l)->loop_refs; }
  static uint32_t LoopRelease(IRunLoop* l) { return --Of(l)->loop_refs; }
  static tresult RegisterEventHandler(IRunLoop*, IEventHandler*, int) { return kNotImplemented; }
  static tresult UnregisterEventHandler(IRunLoop*, IEventHandler*) { return kNotImplemented; }
  static tresult RegisterTimer(IRunLoop* l, ITimerHandler* t, uint64_t ms) {
    FakeFrame* s = Of(l);
    s->registered_ms.push_back(ms);
    if (s->register_result != kResultOk) return s->register_result;
    t->vtbl->addRef(t);
    s->timers.push_back({t, ms});
    return kResultOk;
  }
  static tresult UnregisterTimer(IRunLoop* l, ITimerHandler* t) {
    FakeFrame* s = Of(l);
    for (auto it = s->timers.begin(); it != s->timers.end(); ++it)
      if (it->handler == t) {
        s->timers.erase(it);
        ++s->unregistered;
        t->vtbl->release(t);
        return kResultOk;
      }
    return kInvalidArgument;
  }
  static constexpr IRunLoopVtbl kLoopVtbl = {
      LoopQuery,     LoopAddRef,     LoopRelease, RegisterEventHandler, UnregisterEventHandler,
      RegisterTimer, UnregisterTimer};
};

// What the test editor was asked, kept outside the editor so that it survives it.
struct EditorLog {
  std::vector<std::string> calls;
  std::vector<uintptr_t> parents;
  std::vector<EditorSize> resizes;
  std::vector<float> scales;
  std::vector<EditorKey> keys;
  int ticks = 0;
  bool destroyed = false;
  bool throw_on_attach = false;  // after starting the timer
  EditorContext ctx;             // a copy of what the editor was given
};

struct EditorSetup {
  EditorSize initial{300, 200};
  bool input = true;
  bool scalable = false;
  bool resizable = false;
  bool timer_on_attach = false;
  std::chrono::nanoseconds interval{16'000'000};
  Error attach_error;
  Error resize_error;
  Error scale_error;
  std::function<EditorSize(EditorSize)> constrain = [](EditorSize s) { return s; };
  bool null_editor = false;
};

class TestEditor : public heddle::editor::EditorView {
 public:
  TestEditor(const EditorSetup& setup, EditorLog* log, const EditorContext& ctx)
      : setup_(setup), log_(log), ctx_(ctx) {
    log_->ctx = ctx;
  }
  ~TestEditor() override { log_->destroyed = true; }

  bool SupportsPlatform(EditorPlatform p) override { return p == EditorPlatform::kX11; }
  Error Attach(EditorPlatform, uintptr_t parent) override {
    log_->calls.push_back("attach");
    log_->parents.push_back(parent);
    if (setup_.timer_on_attach) {
      auto started = ctx_.StartTimer(setup_.interval, [this] { ++log_->ticks; });
      if (!started) return started.error();
      stop = started.value();
    }
    if (log_->throw_on_attach) throw std::runtime_error("editor fault");
    return setup_.attach_error;
  }
  EditorSize InitialSize() override { return setup_.initial; }
  Error Resize(EditorSize s) override {
    log_->resizes.push_back(s);
    return setup_.resize_error;
  }
  void Remove() override { log_->calls.push_back("remove"); }
  bool OnFocus(bool focused) override {
    log_->calls.push_back(focused ? "focus" : "blur");
    return true;
  }
  bool OnKey(EditorKey key, bool down) override {
    log_->keys.push_back(key);
    log_->calls.push_back(down ? "keydown" : "keyup");
    return key.character == 'x';
  }
  bool OnWheel(float distance) override {
    log_->calls.push_back("wheel");
    return distance > 0;
  }

  heddle::editor::StopFunc stop;

 protected:
  EditorSetup setup_;
  EditorLog* log_;
  EditorContext ctx_;
};

class ScalableTestEditor : public TestEditor {
 public:
  using TestEditor::TestEditor;
  bool ScalesContent() const override { return true; }
  Error SetScaleFactor(float f) override {
    log_->scales.push_back(f);
    return setup_.scale_error;
  }
};

class ResizableTestEditor : public TestEditor {
 public:
  using TestEditor::TestEditor;
  bool Resizable() const override { return true; }
  EditorSize ConstrainSize(EditorSize s) override { return setup_.constrain(s); }
};

// A plain processor of two parameters, reporting host calls; an editor only when asked.
class ViewProcessor : public heddle::Processor {
 public:
  ViewProcessor() : buses(heddle::bus::Stereo()) {
    (void)registry.Add(
        {heddle::param::Continuous(0, "A").Build(), heddle::param::Continuous(1, "B").Build()});
  }
  heddle::Error Initialize(double, int32_t) override { return {}; }
  void ProcessAudio(heddle::process::Context&) override {}
  heddle::bus::Configuration* GetBuses() override { return &buses; }
  heddle::param::Registry* GetParameters() override { return &registry; }
  void ObserveHostCall(const heddle::HostCall& call) override {
    if (call.method.starts_with("IPlugView") || call.method == "IEditController.createView")
      observed.emplace_back(call.method);
  }

  heddle::bus::Configuration buses;
  heddle::param::Registry registry;
  std::vector<std::string> observed;
};

class EditorProcessor : public ViewProcessor {
 public:
  std::unique_ptr<heddle::editor::EditorView> MakeEditor(const EditorContext& ctx) {
    if (setup.null_editor) return nullptr;
    if (setup.scalable) return std::make_unique<ScalableTestEditor>(setup, log.get(), ctx);
    if (setup.resizable) return std::make_unique<ResizableTestEditor>(setup, log.get(), ctx);
    return std::make_unique<TestEditor>(setup, log.get(), ctx);
  }
  EditorSetup setup;
  std::shared_ptr<EditorLog> log = std::make_shared<EditorLog>();
};

inline uint32_t RefsOf(IPlugView* v) {
  v->vtbl->addRef(v);
  return v->vtbl->release(v);
}

}  // namespace viewtest
