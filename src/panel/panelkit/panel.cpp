#include "panel/panelkit/panel.h"

#include <algorithm>
#include <cmath>

#include "panel/panelkit/controls.h"

namespace panel::panelkit {

namespace native = ui::native;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds doubleClickTime{400};
constexpr double doubleClickSlop = 4;
constexpr milliseconds repeatInterval{50};
constexpr double dragRange = 200;  // logical units of vertical travel over the whole range
constexpr double fineDivisor = 10;

bool resetsAt(const widget& w, int part) {
  return (w.kind() == kind::dial && part == partKnob) ||
         (w.kind() == kind::numberField && part == partField);
}

}  // namespace

heddle::Result<std::unique_ptr<Panel>> New(std::shared_ptr<ui::editorkit::Params> params,
                                           const Source& source, Layout layout) {
  std::unique_ptr<Panel> p(new Panel(std::move(params), std::move(layout)));
  for (const auto& control : p->layout_.Controls) {
    const Common& common = control->common();
    std::shared_ptr<heddle::param::Parameter> param = source.Get(common.ID);
    if (!param) {
      return heddle::errorf("panelkit: %q has no parameter %d", p->layout_.Title, common.ID);
    }
    base b;
    static_cast<Common&>(b) = common;
    b.param = param;
    b.steps = param->StepCount;
    auto w = control->build(std::move(b));
    if (!w) return w.error();
    p->widgets_.push_back(std::move(w.value()));
  }
  return p;
}

Panel::Panel(std::shared_ptr<ui::editorkit::Params> params, panelkit::Layout layout)
    : layout_(std::move(layout)), params_(std::move(params)), now_(std::chrono::steady_clock::now) {
  drag_.Params = params_.get();
}

Panel::~Panel() = default;

void Panel::Attach(Window& window) {
  ++attachment_;
  window_ = &window;
  painted_.reset();
}

void Panel::Detach() {
  entry_.reset();
  release();
  closeList();
  focus_ = nullptr;
  tabbed_ = false;
  click_.w = nullptr;
  ++attachment_;
  window_ = nullptr;
}

void Panel::invalidate() {
  if (window_) window_->Invalidate();
}

// Values and gestures

double Panel::value(const widget& w) const {
  const base& b = w.data();
  const double n = params_ ? params_->Normalized(b.ID).value_or(0) : 0;
  return b.Value ? b.Value(n) : n;
}

void Panel::set(widget& w, double v) {
  const base& b = w.data();
  const double n = b.snap(v);
  if (n == value(w)) return;
  if (b.Edit) {
    b.Edit(n);
  } else {
    if (drag_.Begin(b.ID, 0, 0)) return;
    drag_.Set(n);
    drag_.End();
  }
  invalidate();
}

bool Panel::hold(widget& w) {
  const uint64_t counter = attachment_;
  if (!w.data().Edit) {
    if (drag_.Begin(w.data().ID, 0, 0) || !drag_.Active()) return false;
  }
  if (!attached(counter)) {
    drag_.End();
    return false;
  }
  held_ = &w;
  if (!window_->Capture()) {
    release();
    return false;
  }
  return attached(counter) && held_ == &w;
}

void Panel::change(double v) {
  if (held_ && held_->data().Edit) {
    held_->data().Edit(v);
  } else {
    drag_.Set(v);
  }
  invalidate();
}

void Panel::release() {
  const bool was = held_ != nullptr;
  held_ = nullptr;
  drag_.End();
  if (was && window_) window_->ReleaseCapture();
}

void Panel::moved(double old, double v) {
  click_.w = nullptr;
  if (v != old) change(v);
}

Panel::hit Panel::at(double x, double y) const {
  for (const auto& w : widgets_) {
    const int part = w->hit(x, y);
    if (part != partNone && w->data().enabled()) return {w.get(), part};
  }
  return {};
}

// Events

bool Panel::Event(const native::Event& e) {
  if (!window_) return false;
  switch (e.Kind) {
    case native::EventPointerDown:
      return e.Button == native::ButtonLeft && press(e);
    case native::EventPointerUp:
      if (e.Button != native::ButtonLeft || !held_) return false;
      release();
      return true;
    case native::EventPointerMove:
      return move(e);
    case native::EventWheel:
      return wheel(e);
    case native::EventKeyDown:
      return key(e);
    case native::EventFocusOut:
      release();
      closeList();
      focus_ = nullptr;
      tabbed_ = false;
      apply();
      invalidate();
      return false;
    case native::EventCaptureLost:
      release();
      return false;
    case native::EventClipboard:
      if (!entry_ || !e.Ok) return false;
      entry_->insert(firstLine(e.Text));
      invalidate();
      return true;
    case native::EventKeyEquivalent:
      return keyEquivalent(e);
    default:
      return false;
  }
}

bool Panel::press(const native::Event& e) {
  if (held_) return true;
  dismissList();
  const hit h = at(e.X, e.Y);
  const bool dbl = doubled(h.w, h.part, e);
  const uint64_t counter = attachment_;
  if (entry_) {
    if (h.w == entry_->w && h.part == partField) {
      if (!dbl) {
        entry_->place(e.X, *h.w->field());
        invalidate();
        return true;
      }
      if (h.w->kind() != kind::numberField) {
        entry_->selectAll();
        invalidate();
        return true;
      }
      entry_.reset();
    } else {
      apply();
      if (!attached(counter)) return true;
    }
  }
  focus_ = h.w;
  tabbed_ = false;
  invalidate();
  if (!h.w) return false;
  window_->Focus();
  if (!attached(counter)) return true;
  if (dbl && resetsAt(*h.w, h.part)) {
    set(*h.w, h.w->data().reset());
    return true;
  }
  h.w->press(*this, h.part, e.X, e.Y);
  return true;
}

bool Panel::doubled(widget* w, int part, const native::Event& e) {
  const instant now = now_();
  const bool same = w == click_.w && part == click_.part &&
                    std::fabs(click_.x - e.X) <= doubleClickSlop &&
                    std::fabs(click_.y - e.Y) <= doubleClickSlop;
  if (w && (e.Clicks >= 2 || (same && now - click_.at <= doubleClickTime))) {
    click_.w = nullptr;
    return true;
  }
  click_ = {w, part, e.X, e.Y, now};
  return false;
}

bool Panel::move(const native::Event& e) {
  if (!held_) return false;
  if (e.X == lastX_ && e.Y == lastY_) return true;
  const double fine = (e.Mods & native::ModShift) ? fineDivisor : 1;
  const double oldY = lastY_;
  lastX_ = e.X;
  lastY_ = e.Y;
  if (held_->kind() == kind::dial) {
    const double d = (oldY - e.Y) / fine;
    if (d != 0) {
      const base& b = held_->data();
      const double old = b.snap(raw_);
      raw_ = std::clamp(raw_ + d / dragRange, 0.0, 1.0);
      moved(old, b.snap(raw_));
    }
  }
  return held_ != nullptr;
}

bool Panel::wheel(const native::Event& e) {
  const hit h = at(e.X, e.Y);
  if (!h.w) return false;
  double notches = e.WheelY;
  const bool shift = e.Mods & native::ModShift;
  if (notches == 0 && shift) notches = -e.WheelX;
  if (held_ || entry_ || list_ || notches == 0) return true;
  base& b = h.w->data();
  if (!b.continuous()) {
    const double acc = b.wheel + notches;
    notches = std::trunc(acc);
    b.wheel = acc - notches;
  } else if (shift) {
    notches /= fineDivisor;
  }
  return notches != 0 ? h.w->turn(*this, notches) : true;
}

void Panel::nudgeHeld(widget& w) {
  const double v = w.data().moved(value(w), step_);
  if (v != value(w)) change(v);
}

// Tick and paint

void Panel::Tick() {
  if (!window_) return;
  if (const instant now = now_(); held_ && held_->kind() == kind::numberField && now >= repeat_) {
    repeat_ = now + repeatInterval;
    nudgeHeld(*held_);
  }
  const bool animated = layout_.Skin && layout_.Skin->Tick();
  if (animated || !painted_) {
    invalidate();
    return;
  }
  looks(ticked_);
  if (*painted_ != ticked_) invalidate();
}

void Panel::looks(std::vector<look>& out) const {
  out.clear();
  for (const auto& w : widgets_) {
    out.push_back({value(*w), w.get() == focus_, !w->data().enabled(),
                   entry_ && entry_->w == w.get() ? &*entry_ : nullptr});
  }
}

void Panel::states(const std::vector<look>& painted, std::vector<State>& out) const {
  out.resize(widgets_.size());
  for (size_t i = 0; i < widgets_.size(); ++i) {
    const base& b = widgets_[i]->data();
    const look& l = painted[i];
    State& s = out[i];
    s.ID = b.ID;
    s.Value = l.value;
    // Assigned, not rebuilt, so that the text keeps its capacity.
    s.Text.assign(b.shownText(l.value));
    s.Focused = l.focused;
    s.Disabled = l.disabled;
    s.Typing = l.typing != nullptr;
  }
}

void Panel::Paint(gfx::RGBA& image, double scale) {
  canvas_.target(image, scale);
  if (!painted_) painted_.emplace();
  looks(*painted_);
  const std::vector<look>& painted = *painted_;
  if (layout_.Skin) {
    states(painted, states_);
    layout_.Skin->Paint(image, scale, states_);
    for (size_t i = 0; i < widgets_.size(); ++i) {
      if (painted[i].typing) painted[i].typing->paint(canvas_, *widgets_[i]->field());
    }
    return;
  }
  canvas_.clear(colorBackground);
  if (!layout_.Title.empty()) {
    canvas_.text(14, 24, 15, true, alignLeft, colorText, layout_.Title);
    canvas_.fill(colorBorder, 14, 35, layout_.Width - 28, 1);
  }
  for (size_t i = 0; i < widgets_.size(); ++i) widgets_[i]->paint(canvas_, painted[i]);
}

// Text entry

void Panel::open(widget& w) {
  if (!w.field()) return;
  entry_.emplace(&w, w.data().editable(value(w)));
  invalidate();
}

void Panel::apply() {
  if (!entry_) return;
  const entry e = std::move(*entry_);
  entry_.reset();
  invalidate();
  const std::string text = e.utf8();
  if (text == e.before) return;
  if (const std::optional<double> v = e.w->data().parse(text, value(*e.w))) set(*e.w, *v);
}

}  // namespace panel::panelkit
