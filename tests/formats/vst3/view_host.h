// Both sides of the plug view for the tests: the host's objects, and processors whose
// editors record what they are asked.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "formats/vst3/abi.h"
#include "formats/vst3/harness.h"
#include "heddle/bus/configuration.h"
#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "hostkit/component_handler.h"
#include "hostkit/plug_frame.h"
#include "hostkit/run_loop.h"

namespace viewtest {

using namespace vst3;
using heddle::Error;
using heddle::editor::EditorContext;
using heddle::editor::EditorKey;
using heddle::editor::EditorPlatform;
using heddle::editor::EditorSize;
using hostkit::HandlerCall;
using vst3test::Instance;

// The host around the views of one test: hostkit's run loop, frame and component handler,
// the handler of a host that lacks IComponentHandler2. The frame's window takes every size
// unless told not to.
struct ViewHost {
  hostkit::RunLoop loop;
  hostkit::ComponentHandler handler{false};
  bool window_takes = true;
  // Runs inside the next resize of the window, once.
  std::function<void()> during_resize;
  hostkit::PlugFrame frame{loop, [this](int32_t, int32_t) {
                             if (auto during = std::exchange(during_resize, nullptr)) during();
                             return window_takes;
                           }};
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
