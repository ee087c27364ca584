#include "ui/editorkit/view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui::editorkit {

using heddle::Error;

namespace {

Error fail(const char* text) {
  return Error::message(text);
}

bool pointerKind(native::EventKind k) {
  return k >= native::EventPointerDown && k <= native::EventWheel;
}

}  // namespace

view::view(heddle::editor::EditorContext ctx, std::shared_ptr<Content> content, Options options)
    : ctx_(std::move(ctx)), content_(std::move(content)), opts_(std::move(options)), kit_(this) {
  size_ = target_ = content_->LogicalSize();
}

view::~view() {
  if (!win_) return;
  if (auto stop = std::move(stop_)) stop();
  win_->Close();
}

bool view::SupportsPlatform(EditorPlatform platform) {
  if (!native::Supports(platform)) return false;
  return opts_.Platforms.empty() || std::find(opts_.Platforms.begin(), opts_.Platforms.end(),
                                              platform) != opts_.Platforms.end();
}

Error view::Attach(EditorPlatform platform, uintptr_t parent) {
  if (!SupportsPlatform(platform) || parent == 0 || win_)
    return fail("editorkit: invalid attachment");
  const uint64_t g = ++gen_;

  native::Options o;
  o.Size = {size_.Width, size_.Height};
  o.Title = opts_.Title;
  o.Input = opts_.Input;
  o.Handler = [this](native::Window& w, const native::Event& e) { return handle(w, e); };
  auto opened = native::Open(platform, parent, o);
  if (!opened) return opened.error();
  win_ = std::move(opened.value());

  auto started = ctx_.StartTimer(opts_.Tick, [this] { tick(); });
  if (gen_ != g) {
    if (started && started.value()) started.value()();
    return fail("editorkit: view removed during timer registration");
  }
  if (!started) {
    Remove();
    return started.error();
  }
  stop_ = std::move(started.value());

  if (target_ != size_) {
    const EditorSize wanted = target_;
    if (ctx_.RequestResize(wanted) && gen_ == g && target_ == wanted) target_ = size_;
  }
  if (gen_ != g) return fail("editorkit: view removed during attachment");
  if (win_->Closed() || !win_->Alive()) {
    Remove();
    return fail("editorkit: parent destroyed during attachment");
  }
  if (auto* a = dynamic_cast<Attacher*>(content_.get())) {
    a->Attached(kit_);
    if (gen_ != g) return fail("editorkit: view removed during attachment");
  }
  dirty_ = true;
  flush();
  return {};
}

void view::Remove() {
  if (!win_) return;
  heddle::editor::StopFunc stop = std::move(stop_);
  stop_ = nullptr;
  ++gen_;
  std::shared_ptr<native::Window> w = std::move(win_);
  win_.reset();
  frame_ = Frame{};
  if (stop) stop();
  if (!w->Closed()) w->Close();
  endTracked();
  if (auto* a = dynamic_cast<Attacher*>(content_.get())) a->Detached(kit_);
}

Error view::Resize(EditorSize size) {
  if (size.Width <= 0 || size.Height <= 0) return fail("editorkit: invalid size");
  if (!resizable() && size != target_) return fail("editorkit: the editor has a fixed size");
  if (win_) {
    if (Error err = win_->Resize({size.Width, size.Height})) return err;
  }
  size_ = size;
  if (resizable()) target_ = size;
  dirty_ = true;
  flush();
  return {};
}

EditorSize view::constrain(EditorSize size) const {
  EditorSize c = opts_.Constrain(size);
  c.Width = std::max(c.Width, int32_t{1});
  c.Height = std::max(c.Height, int32_t{1});
  return c;
}

Error view::SetScaleFactor(float factor) {
  const double f = factor;
  if (!opts_.Scalable) {
    if (f == 1) return {};
    return fail("editorkit: content scaling not supported");
  }
  if (!(f >= opts_.MinScale && f <= opts_.MaxScale)) return fail("editorkit: scale out of range");
  const EditorSize l = content_->LogicalSize();
  const double w = std::round(l.Width * f), h = std::round(l.Height * f);
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (w > kMax || h > kMax) return fail("editorkit: scale out of range");
  const uint64_t g = gen_;
  const EditorSize oldTarget = target_;
  const double oldScale = scale_;
  const EditorSize wanted{static_cast<int32_t>(w), static_cast<int32_t>(h)};
  target_ = wanted;
  scale_ = f;
  if (win_ && target_ != size_) {
    if (Error err = ctx_.RequestResize(target_)) {
      if (gen_ == g && target_ == wanted && scale_ == f) {
        target_ = oldTarget;
        scale_ = oldScale;
      }
      return err;
    }
  }
  return {};
}

void view::OnFocus(bool focused) {
  native::Event e;
  e.Kind = focused ? native::EventFocusIn : native::EventFocusOut;
  handleSynthetic(e);
}

bool view::OnKey(EditorKey key, bool down) {
  auto* keys = dynamic_cast<HostKeys*>(content_.get());
  if (!keys || !win_) return false;
  const bool r = keys->HostKey(kit_, key, down);
  flush();
  return r;
}

bool view::OnWheel(float distance) {
  native::Event e;
  e.Kind = native::EventWheel;
  e.WheelY = distance;
  e.X = pointer_.X;
  e.Y = pointer_.Y;
  return handleSynthetic(e);
}

bool view::handleSynthetic(const native::Event& event) {
  if (!win_) return false;
  std::shared_ptr<native::Window> w = win_;
  return handle(*w, event);
}

void view::tick() {
  if (!win_) return;
  const uint64_t g = gen_;
  if (!win_->Closed()) {
    std::shared_ptr<native::Window> w = win_;
    w->Pump(pumpBatch);
  }
  if (gen_ != g) return;
  if (auto* t = dynamic_cast<Ticker*>(content_.get())) {
    t->Tick(kit_);
    if (gen_ != g) return;
  }
  flush();
}

bool view::handle(native::Window& from, native::Event e) {
  if (!win_ || &from != win_.get()) return false;
  if (pointerKind(e.Kind)) pointer_ = {static_cast<int>(e.X), static_cast<int>(e.Y)};
  const EditorSize l = content_->LogicalSize();
  if (size_.Width > 0 && size_.Height > 0) {
    e.X = l.Width * e.X / size_.Width;
    e.Y = l.Height * e.Y / size_.Height;
  }
  const uint64_t g = gen_;
  switch (e.Kind) {
    case native::EventFocusOut:
    case native::EventCaptureLost:
      endTracked();
      break;
    case native::EventDestroyed:
      content_->Event(kit_, e);
      if (gen_ == g) Remove();
      return true;
    case native::EventBackingChanged:
      dirty_ = true;
      break;
    default:
      break;
  }
  const bool r = content_->Event(kit_, e);
  if (gen_ == g) flush();
  return r;
}

void view::flush() {
  if (!dirty_ || !win_) return;
  dirty_ = false;
  native::Point px;
  if (opts_.BackingResolution) {
    px = win_->BackingSize();
  } else {
    const native::Size s = win_->Size();
    px = {s.Width, s.Height};
  }
  if (px.X <= 0 || px.Y <= 0) return;
  const native::Rectangle whole{{0, 0}, px};
  if (frame_.RGBA.Pix.empty() || frame_.RGBA.Rect != whole) frame_.RGBA = Image::New(px.X, px.Y);
  frame_.Logical = content_->LogicalSize();
  frame_.ScaleX = double(px.X) / frame_.Logical.Width;
  frame_.ScaleY = double(px.Y) / frame_.Logical.Height;
  const uint64_t g = gen_;
  content_->Paint(frame_);
  if (gen_ != g) return;
  if (win_ && !win_->Closed()) (void)win_->Present(frame_.RGBA.View(), frame_.RGBA.Rect);
}

void view::endTracked() {
  for (ParamDrag* d : tracked_) {
    if (!d->active_) continue;
    d->active_ = false;
    if (d->Params) (void)d->Params->EndEdit(d->id_);
    if (win_) win_->ReleaseCapture();
  }
}

}  // namespace ui::editorkit
