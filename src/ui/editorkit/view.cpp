/*
 * Runs an editor view between the host and its content: a timer tick pumps window events, lets the
 * content tick, then paints and presents if something was invalidated. Window events and the focus
 * and wheel events made from host calls meet in Handle, which maps positions to logical units for
 * the content. Calls out to the host, window or content may re-enter and remove the view, so
 * methods that go on afterwards compare gen_ with a saved copy and stop when it changed. Frame
 * buffers go through one process-wide spare, so a later view can reuse them.
 */
#include "ui/editorkit/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "ui/editorkit/spare.h"

namespace ui::editorkit {

using heddle::Error;

namespace {

Error Fail(const char* text) {
  return Error::Message(text);
}

bool PointerKind(native::EventKind k) {
  // Relies on the order of EventKind: the range runs from 2 to 7 and so includes enter and leave.
  return k >= native::kEventPointerDown && k <= native::kEventWheel;
}

Spare<pixels::Rect, pixels::RgbaImage>& SpareFrames() {
  static Spare<pixels::Rect, pixels::RgbaImage> spare;
  return spare;
}

void KeepFrame(pixels::RgbaImage& image) {
  const pixels::Rect bounds = image.Bounds();
  // An empty image is not kept, since it would replace a usable spare.
  if (!bounds.Empty()) SpareFrames().Keep(bounds, std::move(image));
}

// Transparent black, as a new image is.
pixels::RgbaImage NewFrame(pixels::Rect bounds) {
  std::optional<pixels::RgbaImage> spare = SpareFrames().Take(bounds);
  if (!spare) return pixels::RgbaImage(bounds);
  // The spare still holds the pixels of its last user, so its rows are cleared over their full
  // stride.
  std::memset(spare->At(bounds.min.x, bounds.min.y), 0,
              std::size_t(spare->Stride()) * std::size_t(bounds.Height()));
  return std::move(*spare);
}

}  // namespace

View::View(heddle::editor::EditorContext ctx, std::shared_ptr<Content> content, Options options)
    : ctx_(std::move(ctx)), content_(std::move(content)), opts_(std::move(options)), kit_(this) {
  if (opts_.tick.count() <= 0) opts_.tick = kDefaultTick;
  if (opts_.min_scale <= 0) opts_.min_scale = kDefaultMinScale;
  if (opts_.max_scale <= 0) opts_.max_scale = kDefaultMaxScale;
  size_ = target_ = content_->LogicalSize();
}

View::~View() {
  KeepFrame(frame_.rgba);
  if (!win_) return;
  // The timer callback holds a plain pointer to this view, so it is stopped before the members go
  // away.
  if (auto stop = std::move(stop_)) stop();
  win_->Close();
}

bool View::SupportsPlatform(EditorPlatform platform) {
  return native::Supports(platform);
}

Error View::Attach(EditorPlatform platform, uintptr_t parent) {
  if (!SupportsPlatform(platform) || parent == 0 || win_)
    return Fail("editorkit: invalid attachment");
  // Remove also advances gen_, so a changed value below means that a nested call removed this
  // attachment, even if another one followed.
  const uint64_t g = ++gen_;

  native::Options o;
  o.size = {size_.width, size_.height};
  o.title = opts_.title;
  o.input = opts_.input;
  o.handler = [this](native::Window& w, const native::Event& e) { return Handle(w, e); };
  auto opened = native::Open(platform, parent, o);
  if (!opened) return opened.error();
  win_ = std::move(opened.value());

  auto started = ctx_.StartTimer(opts_.tick, [this] { Tick(); });
  if (gen_ != g) {
    // The nested Remove ran before stop_ was set and could not stop this timer, so it is stopped
    // here.
    if (started && started.value()) started.value()();
    return Fail("editorkit: view removed during timer registration");
  }
  if (!started) {
    Remove();
    return started.error();
  }
  stop_ = std::move(started.value());

  // A scale set while detached moves only target_. With a logical size of 400x300 and factor 1.5,
  // size_ is still 400x300 and target_ is 600x450, so the host is asked now. If it refuses, the
  // view settles for size_, unless the call itself changed target_ or the attachment.
  if (target_ != size_) {
    const EditorSize wanted = target_;
    if (ctx_.RequestResize(wanted) && gen_ == g && target_ == wanted) target_ = size_;
  }
  if (gen_ != g) return Fail("editorkit: view removed during attachment");
  if (win_->Closed() || !win_->Alive()) {
    Remove();
    return Fail("editorkit: parent destroyed during attachment");
  }
  content_->Attached(kit_);
  if (gen_ != g) return Fail("editorkit: view removed during attachment");
  // Forces a first frame even when the content invalidated nothing in Attached.
  dirty_ = true;
  Flush();
  return {};
}

// Moves the timer and window out of the members before calling out, so a nested Remove returns at
// once and late window events are dropped by Handle. Running drags are ended before the content
// hears that it is detached.
void View::Remove() {
  if (!win_) return;
  heddle::editor::StopFunc stop = std::move(stop_);
  stop_ = nullptr;
  ++gen_;
  std::shared_ptr<native::Window> w = std::move(win_);
  win_.reset();
  KeepFrame(frame_.rgba);
  frame_ = Frame{};
  if (stop) stop();
  if (!w->Closed()) w->Close();
  EndTracked();
  content_->Detached(kit_);
}

Error View::Resize(EditorSize size) {
  if (size.width <= 0 || size.height <= 0) return Fail("editorkit: invalid size");
  // A fixed-size view still accepts target_, which is how the size asked for by SetScaleFactor
  // gets in.
  if (!Resizable() && size != target_) return Fail("editorkit: the editor has a fixed size");
  if (win_) {
    if (Error err = win_->Resize({size.width, size.height})) return err;
  }
  // Stored only after the window took the size, so a failed resize leaves the old size in force.
  size_ = size;
  if (Resizable()) target_ = size;
  dirty_ = true;
  Flush();
  return {};
}

EditorSize View::ConstrainSize(EditorSize size) {
  if (!opts_.constrain) return size;
  EditorSize c = opts_.constrain(size);
  // Resize rejects sizes below 1, so the constraint may not produce one.
  c.width = std::max(c.width, int32_t{1});
  c.height = std::max(c.height, int32_t{1});
  return c;
}

Error View::SetScaleFactor(float factor) {
  const double f = factor;
  if (!opts_.scalable) {
    if (f == 1) return {};
    return Fail("editorkit: content scaling not supported");
  }
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(f >= opts_.min_scale && f <= opts_.max_scale)) return Fail("editorkit: scale out of range");
  const EditorSize l = content_->LogicalSize();
  const double w = std::round(l.width * f), h = std::round(l.height * f);
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  // Tested before the casts, because converting a double outside the range of int32_t is
  // undefined.
  if (w > kMax || h > kMax) return Fail("editorkit: scale out of range");
  const uint64_t g = gen_;
  const EditorSize old_target = target_;
  const double old_scale = scale_;
  const EditorSize wanted{static_cast<int32_t>(w), static_cast<int32_t>(h)};
  // Set before the request, so that a Resize the host makes from inside it matches target_. After
  // a refusal the old values come back only if no nested call has set others.
  target_ = wanted;
  scale_ = f;
  if (win_ && target_ != size_) {
    if (Error err = ctx_.RequestResize(target_)) {
      if (gen_ == g && target_ == wanted && scale_ == f) {
        target_ = old_target;
        scale_ = old_scale;
      }
      return err;
    }
  }
  return {};
}

bool View::OnFocus(bool focused) {
  native::Event e;
  e.kind = focused ? native::kEventFocusIn : native::kEventFocusOut;
  HandleSynthetic(e);
  return true;
}

bool View::OnKey(EditorKey key, bool down) {
  if (!win_) return false;
  const bool r = content_->HostKey(kit_, key, down);
  Flush();
  return r;
}

bool View::OnWheel(float distance) {
  native::Event e;
  e.kind = native::kEventWheel;
  e.wheel_y = distance;
  // The host gives no position, so the last one is used. It is in window pixels, as Handle
  // expects.
  e.x = pointer_.x;
  e.y = pointer_.y;
  return HandleSynthetic(e);
}

bool View::HandleSynthetic(const native::Event& event) {
  if (!win_) return false;
  // Holds the window while its event is handled, since the content may remove the view and drop
  // win_.
  std::shared_ptr<native::Window> w = win_;
  return Handle(*w, event);
}

bool View::PumpWindow() {
  if (!win_) return false;
  const uint64_t g = gen_;
  if (!win_->Closed()) {
    std::shared_ptr<native::Window> w = win_;
    pumping_ = true;
    w->Pump(kPumpBatch);
    pumping_ = false;
  }
  return gen_ == g;
}

void View::PumpEvents() {
  if (PumpWindow()) Flush();
}

void View::Tick() {
  const uint64_t g = gen_;
  if (!PumpWindow()) return;
  content_->Tick(kit_);
  if (gen_ != g) return;
  Flush();
}

bool View::Handle(native::Window& from, native::Event e) {
  // Ignores events from a window that this view has already let go.
  if (!win_ || &from != win_.get()) return false;
  if (PointerKind(e.kind)) pointer_ = {static_cast<int>(e.x), static_cast<int>(e.y)};
  const EditorSize l = content_->LogicalSize();
  if (size_.width > 0 && size_.height > 0) {
    // With a logical width of 400 in a window 800 wide, x 200 becomes 100.
    e.x = l.width * e.x / size_.width;
    e.y = l.height * e.y / size_.height;
  }
  const uint64_t g = gen_;
  switch (e.kind) {
    case native::kEventFocusOut:
    case native::kEventCaptureLost:
      // Ended before the content sees the event, so the content finds its tracked drags inactive.
      EndTracked();
      break;
    case native::kEventDestroyed:
      content_->Event(kit_, e);
      // The content may have removed the view itself, and even attached it again; that new window
      // must stay.
      if (gen_ == g) Remove();
      return true;
    case native::kEventBackingChanged:
      dirty_ = true;
      break;
    case native::kEventExpose:
      PresentAgain();
      break;
    default:
      break;
  }
  const bool r = content_->Event(kit_, e);
  // A drag's many moves in one tick make one frame.
  if (gen_ == g && !pumping_) Flush();
  return r;
}

void View::Flush() {
  if (!dirty_ || !win_) return;
  // Cleared before Paint, so an Invalidate made while painting asks for another frame.
  dirty_ = false;
  const pixels::Point px = FramePixels();
  if (px.x <= 0 || px.y <= 0) return;
  const pixels::Rect whole{{0, 0}, px};
  // True when the buffer still has the right size and holds the previous frame; otherwise the
  // content starts from a cleared one.
  frame_.kept = frame_.rgba.Bounds() == whole;
  if (!frame_.kept) {
    KeepFrame(frame_.rgba);
    frame_.rgba = NewFrame(whole);
  }
  frame_.logical = content_->LogicalSize();
  frame_.scale_x = double(px.x) / frame_.logical.width;
  frame_.scale_y = double(px.y) / frame_.logical.height;
  // The whole frame is the default; what the list holds after Paint is what gets presented.
  frame_.changed.assign(1, whole);
  const uint64_t g = gen_;
  content_->Paint(frame_);
  if (gen_ != g) return;
  for (const pixels::Rect& r : frame_.changed) {
    if (!win_ || win_->Closed()) break;
    (void)win_->Present(frame_.rgba, r);
  }
}

void View::PresentAgain() {
  const pixels::Rect whole{{0, 0}, FramePixels()};
  // After a size change the old frame no longer fits and is not shown; it takes a new paint to
  // fill the window.
  if (!whole.Empty() && frame_.rgba.Bounds() == whole) (void)win_->Present(frame_.rgba, whole);
}

pixels::Point View::FramePixels() const {
  if (opts_.backing_resolution) return win_->BackingSize();
  const native::Size s = win_->Size();
  return {s.width, s.height};
}

void View::EndTracked() {
  for (ParamDrag* d : tracked_) {
    if (!d->active_) continue;
    // Cleared before EndEdit, so a nested EndTracked does not end the same edit twice.
    d->active_ = false;
    if (d->params) (void)d->params->EndEdit(d->id_);
    // Remove has already emptied win_ when it gets here, so the grab is released only on a window
    // still in use.
    if (win_) win_->ReleaseCapture();
  }
}

}  // namespace ui::editorkit
