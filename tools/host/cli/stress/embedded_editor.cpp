/*
 * Embeds a plug-in's VST3 editor in an X11 window and works its knobs with pointer events.
 * Construction creates the view, gives it a frame and a scale, sizes the parent window and
 * attaches. PressKnob has to come before DragUp and ReleaseButton, which reuse its window and
 * position. Close takes the view down and checks its references, while the destructor takes down
 * silently whatever is left. The free functions at the end run the host's loop and tally edit
 * gestures.
 */
#include "cli/stress/embedded_editor.h"

#include <optional>
#include <string>

#include "cli/stress/violation.h"

namespace cli::stress {
namespace {

// Where the head's row of knobs runs, as fractions of the view: the first knob's centre,
// the distance to the next, and the row's height.
constexpr double kFirstKnob = 93.0 / 768, kKnobPitch = 116.0 / 768, kKnobRow = 270.0 / 512;

}  // namespace

EmbeddedEditor::EmbeddedEditor(vst3::IEditController* controller, XDisplay& x, uint32_t parent,
                               hostkit::RunLoop& loop, double scale, Resize resize)
    : x_(x), parent_(parent) {
  view_ = controller->vtbl->createView(controller, vst3::kEditorViewType);
  if (!view_) throw Violation("IEditController.createView(\"editor\") gave no view");
  // The destructor does not run for an object whose constructor throws, so a view that was created
  // has to be released here.
  try {
    Open(loop, scale, std::move(resize));
  } catch (...) {
    TakeDown();
    throw;
  }
}

void EmbeddedEditor::Open(hostkit::RunLoop& loop, double scale, Resize resize) {
  if (!resize)
    resize = [this](vst3::IPlugView*, int32_t width, int32_t height) {
      x_.Resize(parent_, width, height);
      return true;
    };
  // The callback reads view_ when it is called, and keeps its own copy of resize because the
  // parameter is gone once Open returns.
  frame_ = std::make_unique<hostkit::PlugFrame>(
      loop, [this, resize](int32_t width, int32_t height) { return resize(view_, width, height); });
  frame_->SetView(view_);
  if (view_->vtbl->setFrame(view_, frame_->Iface()) != vst3::kResultOk)
    throw Violation("IPlugView.setFrame refused the host's frame");
  if (SetScale(scale) != vst3::kResultOk)
    throw Violation("IPlugViewContentScaleSupport.setContentScaleFactor refused " +
                    std::to_string(scale));
  // Asked for after the scale is set, since scaling may change the size, and applied to the parent
  // before the view attaches to it.
  const auto [width, height] = ViewSize();
  x_.Resize(parent_, width, height);
  if (view_->vtbl->attached(view_, reinterpret_cast<void*>(uintptr_t(parent_)),
                            vst3::kPlatformTypeX11EmbedWindowID) != vst3::kResultOk)
    throw Violation("IPlugView.attached refused the host's window");
  attached_ = true;
}

EmbeddedEditor::~EmbeddedEditor() {
  TakeDown();
}

// Ignores the results of the calls, so it can clean up after a failure without throwing a second
// one. It does nothing once the view is gone.
void EmbeddedEditor::TakeDown() {
  if (!view_) return;
  Remove();
  view_->vtbl->setFrame(view_, nullptr);
  view_->vtbl->release(view_);
  view_ = nullptr;
}

std::pair<int32_t, int32_t> EmbeddedEditor::ViewSize() const {
  vst3::ViewRect r{};
  if (view_->vtbl->getSize(view_, &r) != vst3::kResultOk)
    throw Violation("IPlugView.getSize refused");
  return {r.right - r.left, r.bottom - r.top};
}

uint32_t EmbeddedEditor::Window() {
  const auto children = x_.Children(parent_);
  // Takes the parent's first child to be the editor's window; 0 means there is none.
  return children.empty() ? 0 : children.front();
}

vst3::tresult EmbeddedEditor::SetScale(double scale) {
  const std::optional<vst3::tresult> r = hostkit::SetContentScale(view_, scale);
  if (!r) throw Violation("the view does not support content scaling");
  return *r;
}

void EmbeddedEditor::PressKnob(int32_t knob) {
  const auto [width, height] = ViewSize();
  window_ = Window();
  if (window_ == 0) throw Violation("the attached editor opened no window in the host's");
  // Knobs count from 0. In a 768 by 512 view, knob 1 is at x = 93 + 116 = 209 and y = 270, and
  // other sizes scale in proportion.
  drag_x_ = int32_t(width * (kFirstKnob + knob * kKnobPitch));
  drag_y_ = int32_t(height * kKnobRow);
  x_.Press(window_, drag_x_, drag_y_);
}

void EmbeddedEditor::DragUp(int32_t pixels) {
  // Y grows downwards in X11, so dragging up subtracts. The position is kept, so successive drags
  // add up.
  drag_y_ -= pixels;
  x_.Drag(window_, drag_x_, drag_y_);
}

void EmbeddedEditor::ReleaseButton() {
  x_.Release(window_, drag_x_, drag_y_);
}

vst3::tresult EmbeddedEditor::Remove() {
  if (!attached_) return vst3::kResultOk;
  // Cleared before the call, so removed is called at most once per attachment, even if it reports
  // a failure.
  attached_ = false;
  return view_->vtbl->removed(view_);
}

// Needs a view that is still there, so it can be called only once.
void EmbeddedEditor::Close() {
  const vst3::tresult removed = Remove();
  vst3::IPlugView* view = view_;
  // Cleared before any check can throw, so the destructor does not release the view a second time.
  view_ = nullptr;
  view->vtbl->setFrame(view, nullptr);
  const uint32_t left = view->vtbl->release(view);
  if (removed != vst3::kResultOk) throw Violation("IPlugView.removed refused");
  if (left != 0)
    throw Violation("the view kept " + std::to_string(left) + " references after its release");
  // Judged last, since the view may hold references to the frame until it is released.
  if (!frame_->Refs().Balanced())
    throw Violation("the plug frame was left with unbalanced references");
}

void Tick(hostkit::RunLoop& loop) {
  loop.RunOnce({}, std::chrono::milliseconds(20));
}

// Adds a batch of handler calls to the running balances in open and returns how many gestures
// began in it. Begin, begin, end for parameter 3 returns 2 and leaves its balance at 1; an end in
// a later batch brings it back to 0.
int64_t AddGestures(const std::vector<hostkit::HandlerCall>& calls,
                    std::map<uint32_t, int64_t>& open) {
  int64_t begun = 0;
  for (const hostkit::HandlerCall& call : calls) {
    if (call.kind == hostkit::HandlerCall::kBeginEdit) {
      ++open[call.id];
      ++begun;
    } else if (call.kind == hostkit::HandlerCall::kEndEdit) {
      --open[call.id];
    }
  }
  return begun;
}

void ExpectGesturesEnded(const std::map<uint32_t, int64_t>& open) {
  for (const auto& [id, balance] : open)
    if (balance != 0)
      throw Violation("parameter " + std::to_string(id) + ": " + std::to_string(balance) +
                      " edit gestures begun and never ended");
}

}  // namespace cli::stress
