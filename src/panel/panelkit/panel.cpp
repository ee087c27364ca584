/*
 * Builds the widgets from a layout and routes window events to them. A press finds a widget
 * through at, moves the focus and lets the widget act; Hold then starts a gesture that Move or
 * Tick feeds through Change and release ends. Single changes go through Set. Calls to the window
 * or the parameters can come back into the panel or detach it, so code that goes on afterwards
 * compares the attachment counter. Draw records the looks it paints, and Tick asks for a new
 * picture when they differ.
 */
#include "panel/panelkit/panel.h"

#include <algorithm>
#include <cmath>

#include "panel/panelkit/controls.h"

namespace panel::panelkit {

namespace native = ui::native;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kDoubleClickTime{400};
constexpr double kDoubleClickSlop = 4;
constexpr milliseconds kRepeatInterval{50};
constexpr double kDragRange = 200;  // logical units of vertical travel over the whole range
constexpr double kFineDivisor = 10;

// The parts where a double press restores the default; elsewhere it acts as a normal press.
bool ResetsAt(const Widget& w, int part) {
  return (w.Kind() == Kind::kDial && part == kPartKnob) ||
         (w.Kind() == Kind::kNumberField && part == kPartField);
}

}  // namespace

heddle::Result<std::unique_ptr<Panel>> BuildPanel(std::shared_ptr<ui::editorkit::Params> params,
                                                  const Source& source, Layout layout) {
  std::unique_ptr<Panel> p(new Panel(std::move(params), std::move(layout)));
  // Reads the layout from the panel, since the argument has been moved from. Widgets keep the
  // order of the controls, which hit tests, Tab travel and the skin's states all follow.
  for (const auto& control : p->layout_.controls) {
    const Common& common = control->common();
    std::shared_ptr<heddle::param::Parameter> param = source.Get(common.id);
    if (!param) {
      return heddle::Errorf("panelkit: %q has no parameter %d", p->layout_.title, common.id);
    }
    Base b;
    static_cast<Common&>(b) = common;
    b.param = param;
    b.steps = param->step_count;
    auto w = control->Build(std::move(b));
    if (!w) return w.error();
    p->widgets_.push_back(std::move(w.value()));
  }
  return p;
}

Panel::Panel(std::shared_ptr<ui::editorkit::Params> params, panelkit::Layout layout)
    : layout_(std::move(layout)), params_(std::move(params)), now_(std::chrono::steady_clock::now) {
  drag_.params = params_.get();
}

Panel::~Panel() = default;

void Panel::Attach(Window& window) {
  ++attachment_;
  window_ = &window;
  // With no record of a painted picture, the next Tick asks for one.
  painted_.reset();
}

// Drops an open entry without applying it. The window pointer is cleared last because release and
// CloseList still need it to free the capture and close the popup.
void Panel::Detach() {
  entry_.reset();
  release();
  CloseList();
  focus_ = nullptr;
  tabbed_ = false;
  click_.w = nullptr;
  ++attachment_;
  window_ = nullptr;
}

void Panel::Invalidate() {
  if (window_) window_->Invalidate();
}

// Values and gestures

double Panel::value(const Widget& w) const {
  const Base& b = w.data();
  // A parameter without a value reads as 0.
  const double n = params_ ? params_->Normalized(b.id).value_or(0) : 0;
  return b.value ? b.value(n) : n;
}

void Panel::Set(Widget& w, double v) {
  const Base& b = w.data();
  const double n = b.Snap(v);
  // Stops before a gesture is opened, so setting the same value leaves no empty edit behind.
  if (n == value(w)) return;
  // A widget with its own edit function bypasses the parameter gesture.
  if (b.edit) {
    b.edit(n);
  } else {
    if (drag_.Begin(b.id, 0, 0)) return;
    drag_.Set(n);
    drag_.End();
  }
  Invalidate();
}

// Starts a press that lasts until release. Returns true only if the widget is still held in the
// same attachment; callers must not go on with the press otherwise.
bool Panel::Hold(Widget& w) {
  const uint64_t counter = attachment_;
  if (!w.data().edit) {
    if (drag_.Begin(w.data().id, 0, 0) || !drag_.Active()) return false;
  }
  // Beginning the gesture can detach the panel, and then window_ must not be used.
  if (!Attached(counter)) {
    drag_.End();
    return false;
  }
  held_ = &w;
  if (!window_->Capture()) {
    release();
    return false;
  }
  return Attached(counter) && held_ == &w;
}

void Panel::Change(double v) {
  if (held_ && held_->data().edit) {
    held_->data().edit(v);
  } else {
    drag_.Set(v);
  }
  Invalidate();
}

void Panel::release() {
  const bool was = held_ != nullptr;
  // Cleared before the capture is released, so a capture-lost event arriving during that call does
  // not release a second time.
  held_ = nullptr;
  drag_.End();
  if (was && window_) window_->ReleaseCapture();
}

void Panel::Moved(double old, double v) {
  // A drag must not count as the first click of a double click.
  click_.w = nullptr;
  if (v != old) Change(v);
}

Panel::Hit Panel::at(double x, double y) const {
  for (const auto& w : widgets_) {
    const int part = w->Hit(x, y);
    // A disabled widget is passed over, so one below it can still be hit.
    if (part != kPartNone && w->data().Enabled()) return {w.get(), part};
  }
  return {};
}

// Events

bool Panel::Event(const native::Event& e) {
  if (!window_) return false;
  switch (e.kind) {
    case native::kEventPointerDown:
      return e.button == native::kButtonLeft && Press(e);
    case native::kEventPointerUp:
      // The release counts wherever the pointer is, since the press holds the capture.
      if (e.button != native::kButtonLeft || !held_) return false;
      release();
      return true;
    case native::kEventPointerMove:
      return Move(e);
    case native::kEventWheel:
      return Wheel(e);
    case native::kEventKeyDown:
      return Key(e);
    case native::kEventFocusOut:
      release();
      CloseList();
      focus_ = nullptr;
      tabbed_ = false;
      // Losing the focus commits the typed text, as Tab does, while Escape drops it.
      Apply();
      Invalidate();
      return false;
    case native::kEventCaptureLost:
      release();
      return false;
    case native::kEventClipboard:
      if (!entry_ || !e.ok) return false;
      entry_->insert(FirstLine(e.text));
      Invalidate();
      return true;
    case native::kEventKeyEquivalent:
      return KeyEquivalent(e);
    default:
      return false;
  }
}

bool Panel::Press(const native::Event& e) {
  if (held_) return true;
  // Comes before the widget's own press, so that pressing the open drop-down's button closes the
  // list and the reopen guard applies.
  DismissList();
  const Hit h = at(e.x, e.y);
  // Called for each press that gets this far, even on empty ground, because it also records the
  // click for the next comparison.
  const bool dbl = Doubled(h.w, h.part, e);
  const uint64_t counter = attachment_;
  if (entry_) {
    if (h.w == entry_->w && h.part == kPartField) {
      if (!dbl) {
        entry_->Place(e.x, *h.w->Field());
        Invalidate();
        return true;
      }
      if (h.w->Kind() != Kind::kNumberField) {
        entry_->SelectAll();
        Invalidate();
        return true;
      }
      // For a number field the double press goes on to reset the value, so the typed text is
      // dropped, not applied.
      entry_.reset();
    } else {
      Apply();
      // Applying the entry may have detached the panel; the press then counts as consumed.
      if (!Attached(counter)) return true;
    }
  }
  focus_ = h.w;
  tabbed_ = false;
  Invalidate();
  if (!h.w) return false;
  window_->Focus();
  if (!Attached(counter)) return true;
  if (dbl && ResetsAt(*h.w, h.part)) {
    Set(*h.w, h.w->data().reset());
    return true;
  }
  h.w->Press(*this, h.part, e.x, e.y);
  return true;
}

bool Panel::Doubled(Widget* w, int part, const native::Event& e) {
  const Instant now = now_();
  const bool same = w == click_.w && part == click_.part &&
                    std::fabs(click_.x - e.x) <= kDoubleClickSlop &&
                    std::fabs(click_.y - e.y) <= kDoubleClickSlop;
  // Either the platform's click count or the panel's own comparison is enough. The record is
  // cleared so that a third press is not paired with the second by time and place.
  if (w && (e.clicks >= 2 || (same && now - click_.at <= kDoubleClickTime))) {
    click_.w = nullptr;
    return true;
  }
  click_ = {w, part, e.x, e.y, now};
  return false;
}

bool Panel::Move(const native::Event& e) {
  if (!held_) return false;
  // A move without travel is consumed but changes nothing.
  if (e.x == last_x_ && e.y == last_y_) return true;
  const double fine = (e.mods & native::kModShift) ? kFineDivisor : 1;
  const double old_y = last_y_;
  last_x_ = e.x;
  last_y_ = e.y;
  if (held_->Kind() == Kind::kDial) {
    const double d = (old_y - e.y) / fine;
    if (d != 0) {
      const Base& b = held_->data();
      const double old = b.Snap(raw_);
      // The unsnapped position is kept, so slow travel adds up until Snap reaches the next step.
      // 20 units up add 20 / 200 = 0.1, or 0.01 with Shift.
      raw_ = std::clamp(raw_ + d / kDragRange, 0.0, 1.0);
      Moved(old, b.Snap(raw_));
    }
  }
  // The change may have ended the press, so this is read again.
  return held_ != nullptr;
}

bool Panel::Wheel(const native::Event& e) {
  const Hit h = at(e.x, e.y);
  if (!h.w) return false;
  double notches = e.wheel_y;
  const bool shift = e.mods & native::kModShift;
  // Some platforms turn a wheel with Shift into horizontal travel, which is taken back here with
  // the sign reversed.
  if (notches == 0 && shift) notches = -e.wheel_x;
  // Still consumed, so a turn over a control is not passed on while something else is active.
  if (held_ || entry_ || list_ || notches == 0) return true;
  Base& b = h.w->data();
  if (!b.Continuous()) {
    // Stepped controls move in whole notches and save the rest: three turns of 0.4 make one step
    // and leave about 0.2. Truncation works the same way in both directions.
    const double acc = b.wheel + notches;
    notches = std::trunc(acc);
    b.wheel = acc - notches;
  } else if (shift) {
    notches /= kFineDivisor;
  }
  return notches != 0 ? h.w->Turn(*this, notches) : true;
}

void Panel::NudgeHeld(Widget& w) {
  // Moves from the current value, so a change made elsewhere during the press is carried on from.
  const double v = w.data().Moved(value(w), step_);
  if (v != value(w)) Change(v);
}

// Tick and paint

void Panel::Tick() {
  if (!window_) return;
  if (const Instant now = now_(); held_ && held_->Kind() == Kind::kNumberField && now >= repeat_) {
    // Counted from now, so a late tick makes one step and does not catch up on missed ones.
    repeat_ = now + kRepeatInterval;
    NudgeHeld(*held_);
  }
  const bool animated = layout_.skin && layout_.skin->Tick();
  if (animated || !painted_) {
    Invalidate();
    return;
  }
  Looks(ticked_);
  // Catches changes that did not pass through the panel, such as automation of a parameter.
  if (*painted_ != ticked_) Invalidate();
}

// One look per widget in the same order, which Draw and States rely on when they index both. The
// typing pointer refers to the panel's own entry and is valid only while that entry is open.
void Panel::Looks(std::vector<Look>& out) const {
  out.clear();
  for (const auto& w : widgets_) {
    out.push_back({value(*w), w.get() == focus_, !w->data().Enabled(),
                   entry_ && entry_->w == w.get() ? &*entry_ : nullptr});
  }
}

void Panel::States(const std::vector<Look>& painted, std::vector<State>& out) const {
  // Resized without clearing, so the states and their text buffers are reused from picture to
  // picture.
  out.resize(widgets_.size());
  for (size_t i = 0; i < widgets_.size(); ++i) {
    const Base& b = widgets_[i]->data();
    const Look& l = painted[i];
    State& s = out[i];
    s.id = b.id;
    s.value = l.value;
    // Assigned, not rebuilt, so that the text keeps its capacity.
    s.text.assign(b.ShownText(l.value));
    s.focused = l.focused;
    s.disabled = l.disabled;
    s.typing = l.typing != nullptr;
  }
}

void Panel::Paint(pixels::RgbaView image, double scale) {
  Draw(image, scale, nullptr);
}

void Panel::Repaint(pixels::RgbaView image, double scale, std::vector<pixels::Rect>& changed) {
  Draw(image, scale, &changed);
}

void Panel::Draw(pixels::RgbaView image, double scale, std::vector<pixels::Rect>* changed) {
  canvas_.Target(image, scale);
  // An entry box drawn over the skin last time is only covered again by a whole picture.
  const bool had_entry = painted_ && std::any_of(painted_->begin(), painted_->end(),
                                                 [](const Look& l) { return l.typing != nullptr; });
  if (!painted_) painted_.emplace();
  Looks(*painted_);
  const std::vector<Look>& painted = *painted_;
  const bool has_entry = std::any_of(painted.begin(), painted.end(),
                                     [](const Look& l) { return l.typing != nullptr; });
  if (!layout_.skin || had_entry || has_entry) {
    // The whole image is reported, and the null pointer then makes the skin paint everything
    // instead of just its changes.
    if (changed) changed->push_back(image.Bounds());
    changed = nullptr;
  }
  if (layout_.skin) {
    States(painted, states_);
    layout_.skin->Paint(image, scale, states_, changed);
    for (size_t i = 0; i < widgets_.size(); ++i) {
      // Painted after the skin so that the box lies on top. Open refuses widgets without a field,
      // so the dereference relies on Field staying set while the entry is open.
      if (painted[i].typing) painted[i].typing->Paint(canvas_, *widgets_[i]->Field());
    }
    return;
  }
  canvas_.clear(kColorBackground);
  if (!layout_.title.empty()) {
    canvas_.Text(14, 24, 15, true, kAlignLeft, kColorText, layout_.title);
    canvas_.Fill(kColorBorder, 14, 35, layout_.width - 28, 1);
  }
  for (size_t i = 0; i < widgets_.size(); ++i) widgets_[i]->Paint(canvas_, painted[i]);
}

// Text entry

void Panel::Open(Widget& w) {
  if (!w.Field()) return;
  // Replaces any entry already open, without applying it.
  entry_.emplace(&w, w.data().Editable(value(w)));
  Invalidate();
}

void Panel::Apply() {
  if (!entry_) return;
  const Entry e = std::move(*entry_);
  // Closed before the value is set, so a call back into the panel finds no entry to apply twice.
  entry_.reset();
  Invalidate();
  const std::string text = e.Utf8();
  // Untouched text sets nothing; otherwise opening and closing the box could replace the exact
  // value with its rounded text.
  if (text == e.before) return;
  // Text that does not parse is dropped and the value stays.
  if (const std::optional<double> v = e.w->data().Parse(text, value(*e.w))) Set(*e.w, *v);
}

}  // namespace panel::panelkit
