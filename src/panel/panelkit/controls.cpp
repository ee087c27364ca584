/*
 * Turns control descriptions into widgets and gives each widget its hit testing, input and
 * painting. Hit maps a point to a part number, and Press acts on such a number. Input handlers
 * change values through the Panel, which also opens text entries and lists and holds a pressed
 * control. Paint works only from the Look it is given and the widget's own data, drawing back to
 * front because later shapes cover earlier ones.
 */
#include "panel/panelkit/controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace panel::panelkit {

namespace {

constexpr double kPi = std::numbers::pi;

pixels::PointF Along(double x, double y, double angle, double distance) {
  return {x + std::cos(angle) * distance, y + std::sin(angle) * distance};
}

// The text entry in the field, or the value text centred at (x, y).
void PaintValue(Canvas& c, const Look& l, const Base& b, const pixels::RectF& field, double x,
                double y) {
  // An open text entry replaces the value text entirely and paints itself into the same field.
  if (l.typing != nullptr) {
    l.typing->Paint(c, field);
    return;
  }
  c.Text(x, y, 12, true, kAlignCenter, Ink(l.disabled, kColorText), b.ShownText(l.value));
}

}  // namespace

heddle::Result<std::unique_ptr<Widget>> Dial::Build(Base b) const {
  // Zero means default for both settings: a radius of 24 puts the value line at y + 24 + 14 = y +
  // 38.
  const double r = radius == 0 ? 24 : radius;
  const double line_y = value_y == 0 ? y + r + 14 : value_y;
  return std::unique_ptr<Widget>(std::make_unique<DialWidget>(std::move(b), x, y, r, line_y));
}

heddle::Result<std::unique_ptr<Widget>> Selector::Build(Base b) const {
  // Names reads b, so it has to run before b is moved into the widget; if it fails, its error is
  // returned and no widget is made.
  auto n = Names(b, choices);
  if (!n) return n.error();
  const auto box = pixels::RectF::FromSize(x, y, w, height <= 0 ? kRowHeight : height);
  return std::unique_ptr<Widget>(
      std::make_unique<SelectorWidget>(std::move(b), box, label_x, std::move(n.value())));
}

heddle::Result<std::unique_ptr<Widget>> Choice::Build(Base b) const {
  auto n = Names(b, choices);
  if (!n) return n.error();
  return std::unique_ptr<Widget>(std::make_unique<ChoiceWidget>(
      std::move(b), pixels::RectF::FromSize(x, y, w, kRowHeight), label_x, std::move(n.value())));
}

heddle::Result<std::unique_ptr<Widget>> NumberField::Build(Base b) const {
  return std::unique_ptr<Widget>(std::make_unique<NumberFieldWidget>(
      std::move(b), pixels::RectF::FromSize(x, y, w, kRowHeight), label_x));
}

heddle::Result<std::unique_ptr<Widget>> Meter::Build(Base b) const {
  return std::unique_ptr<Widget>(std::make_unique<MeterWidget>(
      std::move(b), pixels::RectF::FromSize(x, y, w, kRowHeight), label_x));
}

// dial

std::optional<pixels::RectF> DialWidget::Field() const {
  // Wide enough for the knob plus 8 units on each side, but at least 56: radius 24 gives 64,
  // radius 10 gives 56.
  const double fw = std::max(16 + 2 * r_, 56.0);
  return pixels::RectF::FromSize(x_ - fw / 2, value_y_ - 10, fw, 20);
}

int DialWidget::Hit(double x, double y) const {
  // The knob is tested first, so it wins wherever its 4-unit margin overlaps the field.
  if (std::hypot(x - x_, y - y_) <= r_ + 4) return kPartKnob;
  if (Field()->Contains(x, y)) return kPartField;
  return kPartNone;
}

void DialWidget::Enter(Panel& p) {
  p.Open(*this);
}

void DialWidget::Press(Panel& p, int part, double x, double y) {
  if (part == kPartField) {
    p.Open(*this);
    return;
  }
  // The starting value and pointer position are recorded only if the hold is granted. raw_ starts
  // within 0 to 1 but is not snapped to a step.
  if (p.Hold(*this)) {
    p.raw_ = std::clamp(p.value(*this), 0.0, 1.0);
    p.last_x_ = x;
    p.last_y_ = y;
  }
}

bool DialWidget::Turn(Panel& p, double notches) {
  const double v = p.value(*this);
  const double m = data().Moved(v, notches);
  // Comparing with the snapped value means that a turn ending on the step already shown sets
  // nothing. The turn still counts as handled.
  if (m != data().Snap(v)) p.Set(*this, m);
  return true;
}

void DialWidget::Paint(Canvas& c, const Look& l) const {
  if (l.focused) {
    // The background disc leaves a ring 1.5 units wide. It also erases whatever lies beneath, so
    // it must precede the rest of the dial.
    c.Disc(kFocusColor, x_, y_, r_ + 5.5);
    c.Disc(kColorBackground, x_, y_, r_ + 4);
  }
  // The track sweeps 270 degrees clockwise from lower left to lower right. A value of 0.5 gives
  // 3π/4 + 3π/4 = 3π/2, which points straight up.
  const double from = 3 * kPi / 4;
  c.Arc(x_, y_, r_, from, 9 * kPi / 4, r_ / 5, kColorTrack);
  const double a = from + 3 * kPi / 2 * data().Snap(l.value);
  // Even a zero sweep would yield three coincident points to stroke, so at zero the arc is left
  // out.
  if (l.value > 0) c.Arc(x_, y_, r_, from, a, r_ / 5, Ink(l.disabled, kColorAccent));
  // For radius 24 the track spans 21.6 to 26.4, and the body ends at 17.28, leaving a gap between
  // them. The pointer stops at 14.88, inside the body.
  c.Disc(kColorBody, x_, y_, 0.72 * r_);
  const pixels::PointF pointer[] = {Along(x_, y_, a, 0.3 * r_), Along(x_, y_, a, 0.62 * r_)};
  c.Line(pointer, Ink(l.disabled, kColorText), std::max(r_ / 10, 2.0));
  c.Text(x_, y_ - r_ - 12, 12, false, kAlignCenter, Ink(l.disabled, kColorLabel), data().Label());
  PaintValue(c, l, data(), *Field(), x_, value_y_ + 4);
}

// rows

void Row::PaintLabel(Canvas& c, const Look& l) const {
  const pixels::RectF& b = box_;
  // A label position of zero or less means that the row shows no label.
  if (label_x_ > 0) {
    c.Text(label_x_, b.min.y + b.Height() / 2 + 4.5, 12, false, kAlignLeft,
           Ink(l.disabled, kColorLabel), data().Label());
  }
  if (l.focused) {
    // Two filled shapes leave a ring 1.5 units wide. Their radii exceed the box's 4 by the same
    // amounts as their outsets, 2.5 and 1, which keeps the corners concentric.
    c.Round(kFocusColor, b.min.x - 2.5, b.min.y - 2.5, b.Width() + 5, b.Height() + 5, 6.5);
    c.Round(kColorBackground, b.min.x - 1, b.min.y - 1, b.Width() + 2, b.Height() + 2, 5);
  }
  c.Box(kColorBody, kColorBorder, b.min.x, b.min.y, b.Width(), b.Height(), 4);
}

// selector

int SelectorWidget::Hit(double x, double y) const {
  if (!box_.Contains(x, y)) return kPartNone;
  const int n = int(names_.size());
  // In a box 120 wide with three names, an offset of 50 gives 1.25 and so segment 1. The minimum
  // keeps a point on the right edge in the last segment.
  return kPartSegment + std::min(n - 1, int((x - box_.min.x) / box_.Width() * n));
}

void SelectorWidget::Enter(Panel& p) {
  const int n = int(names_.size());
  // The modulo wraps from the last choice back to the first.
  p.Set(*this, data().at((data().Index(p.value(*this)) + 1) % n));
}

void SelectorWidget::Press(Panel& p, int part, double, double) {
  // Undoes the kPartSegment offset that Hit added.
  p.Set(*this, data().at(part - kPartSegment));
}

bool SelectorWidget::Turn(Panel& p, double notches) {
  // The sign is opposite to that of the dial and the number field, so the same turn moves through
  // choices the other way. ChoiceWidget does likewise.
  p.Set(*this, data().Moved(p.value(*this), -notches));
  return true;
}

void SelectorWidget::Paint(Canvas& c, const Look& l) const {
  PaintLabel(c, l);
  const int n = int(names_.size());
  const double sw = box_.Width() / n;
  const int selected = data().Index(l.value);
  for (int i = 0; i < n; ++i) {
    Color text = l.disabled ? kColorQuiet : kColorLabel;
    if (i == selected) {
      // The highlight sits 2 units inside its segment on every side, clear of the border that
      // PaintLabel drew.
      c.Round(l.disabled ? kColorTrack : kColorAccent, box_.min.x + i * sw + 2, box_.min.y + 2,
              sw - 4, box_.Height() - 4, 3);
      text = l.disabled ? kColorQuiet : kColorOnAccent;
    }
    c.Text(box_.min.x + i * sw + sw / 2, box_.min.y + box_.Height() / 2 + 4.5, 12, i == selected,
           kAlignCenter, text, names_[i]);
  }
}

// choice

int ChoiceWidget::Hit(double x, double y) const {
  return box_.Contains(x, y) ? kPartKnob : kPartNone;
}

void ChoiceWidget::Enter(Panel& p) {
  p.OpenList(*this);
}

void ChoiceWidget::Press(Panel& p, int, double, double) {
  p.OpenList(*this);
}

bool ChoiceWidget::Turn(Panel& p, double notches) {
  p.Set(*this, data().Moved(p.value(*this), -notches));
  return true;
}

void ChoiceWidget::Paint(Canvas& c, const Look& l) const {
  PaintLabel(c, l);
  // The index is used as a subscript below, so it is clamped to the names there are.
  const int selected = std::clamp(data().Index(l.value), 0, int(names_.size()) - 1);
  c.Text(box_.min.x + 9, box_.min.y + 16.5, 12, false, kAlignLeft, Ink(l.disabled, kColorText),
         names_[selected]);
  // The fixed vertical offsets suit the kRowHeight box that Choice::Build makes. A selector's
  // height can vary, so it works from the box height instead.
  const pixels::PointF chevron[] = {{box_.max.x - 18, box_.min.y + 10},
                                    {box_.max.x - 14, box_.min.y + 14},
                                    {box_.max.x - 10, box_.min.y + 10}};
  c.Line(chevron, Ink(l.disabled, kColorLabel), 1.5);
}

// number field

std::optional<pixels::RectF> NumberFieldWidget::Field() const {
  // The 24 units left at each end are the minus and plus buttons. Hit and the dividers in Paint
  // use the same figure and must change with it.
  return pixels::RectF{{box_.min.x + 24, box_.min.y}, {box_.max.x - 24, box_.max.y}};
}

int NumberFieldWidget::Hit(double x, double y) const {
  if (!box_.Contains(x, y)) return kPartNone;
  if (x < box_.min.x + 24) return kPartMinus;
  if (x >= box_.max.x - 24) return kPartPlus;
  return kPartField;
}

void NumberFieldWidget::Enter(Panel& p) {
  p.Open(*this);
}

void NumberFieldWidget::Press(Panel& p, int part, double, double) {
  if (part == kPartField) {
    p.Open(*this);
    return;
  }
  // The direction and the time 400 ms ahead are both set before NudgeHeld runs, and it runs only
  // if the hold was granted.
  p.step_ = part == kPartMinus ? -1 : 1;
  if (p.Hold(*this)) {
    p.repeat_ = p.now_() + std::chrono::milliseconds(400);
    p.NudgeHeld(*this);
  }
}

bool NumberFieldWidget::Turn(Panel& p, double notches) {
  p.Set(*this, data().Moved(p.value(*this), notches));
  return true;
}

void NumberFieldWidget::Paint(Canvas& c, const Look& l) const {
  PaintLabel(c, l);
  const pixels::RectF& b = box_;
  c.Fill(kColorBorder, b.min.x + 24, b.min.y + 1, 1, b.Height() - 2);
  // Starting at 25 rather than 24 places this 1-unit divider just inside the field, mirroring the
  // left one.
  c.Fill(kColorBorder, b.max.x - 25, b.min.y + 1, 1, b.Height() - 2);
  const Color arrows = Ink(l.disabled, kColorLabel);
  const pixels::PointF minus[] = {{b.min.x + 8.5, b.min.y + 12}, {b.min.x + 16.5, b.min.y + 12}};
  const pixels::PointF plus_across[] = {{b.max.x - 16.5, b.min.y + 12},
                                        {b.max.x - 8.5, b.min.y + 12}};
  const pixels::PointF plus_down[] = {{b.max.x - 12.5, b.min.y + 8},
                                      {b.max.x - 12.5, b.min.y + 16}};
  c.Line(minus, arrows, 1.5);
  c.Line(plus_across, arrows, 1.5);
  c.Line(plus_down, arrows, 1.5);
  PaintValue(c, l, data(), *Field(), b.min.x + b.Width() / 2, b.min.y + 16.5);
}

// meter

// Shown at full colour: what it shows is live even though nobody may edit it.
void MeterWidget::Paint(Canvas& c, const Look& l) const {
  const Look live{l.value, false, false, nullptr};
  PaintLabel(c, live);
  const pixels::RectF& b = box_;
  // The bar has 2 units of margin at each end: a width of 120 at value 0.25 gives 116 × 0.25 = 29.
  // Clamping keeps it inside the box, while the text below gets the unclamped value.
  const double filled = (b.Width() - 4) * std::clamp(l.value, 0.0, 1.0);
  if (filled > 0) c.Round(kColorAccent, b.min.x + 2, b.min.y + 2, filled, b.Height() - 4, 3);
  c.Text(b.min.x + b.Width() / 2, b.min.y + 16.5, 12, true, kAlignCenter, kColorText,
         data().ShownText(l.value));
}

}  // namespace panel::panelkit
