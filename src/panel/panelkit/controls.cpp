#include "panel/panelkit/controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace panel::panelkit {

namespace {

constexpr double pi = std::numbers::pi;

point along(double x, double y, double angle, double distance) {
  return {x + std::cos(angle) * distance, y + std::sin(angle) * distance};
}

// The text entry in the field, or the value text centred at (x, y).
void paintValue(canvas& c, const look& l, const base& b, const rect& field, double x, double y) {
  if (l.typing != nullptr) {
    l.typing->paint(c, field);
    return;
  }
  c.text(x, y, 12, true, alignCenter, ink(l.disabled, colorText), b.shownText(l.value));
}

}  // namespace

heddle::Result<std::unique_ptr<widget>> Dial::build(base b) const {
  const double r = Radius == 0 ? 24 : Radius;
  const double valueY = ValueY == 0 ? Y + r + 14 : ValueY;
  return std::unique_ptr<widget>(std::make_unique<dial>(std::move(b), X, Y, r, valueY));
}

heddle::Result<std::unique_ptr<widget>> Selector::build(base b) const {
  auto n = names(b, Choices);
  if (!n) return n.error();
  const rect box{X, Y, W, Height <= 0 ? rowHeight : Height};
  return std::unique_ptr<widget>(
      std::make_unique<selector>(std::move(b), box, LabelX, std::move(n.value())));
}

heddle::Result<std::unique_ptr<widget>> Choice::build(base b) const {
  auto n = names(b, Choices);
  if (!n) return n.error();
  return std::unique_ptr<widget>(std::make_unique<choice>(std::move(b), rect{X, Y, W, rowHeight},
                                                          LabelX, std::move(n.value())));
}

heddle::Result<std::unique_ptr<widget>> NumberField::build(base b) const {
  return std::unique_ptr<widget>(
      std::make_unique<numberField>(std::move(b), rect{X, Y, W, rowHeight}, LabelX));
}

// dial

std::optional<rect> dial::field() const {
  const double fw = std::max(16 + 2 * r_, 56.0);
  return rect{x_ - fw / 2, valueY_ - 10, fw, 20};
}

int dial::hit(double x, double y) const {
  if (std::hypot(x - x_, y - y_) <= r_ + 4) return partKnob;
  if (field()->contains(x, y)) return partField;
  return partNone;
}

void dial::enter(Panel& p) {
  p.open(*this);
}

void dial::press(Panel& p, int part, double x, double y) {
  if (part == partField) {
    p.open(*this);
    return;
  }
  if (p.hold(*this)) {
    p.raw_ = std::clamp(p.value(*this), 0.0, 1.0);
    p.lastX_ = x;
    p.lastY_ = y;
  }
}

bool dial::turn(Panel& p, double notches) {
  const double v = p.value(*this);
  const double m = data().moved(v, notches);
  if (m != data().snap(v)) p.set(*this, m);
  return true;
}

void dial::paint(canvas& c, const look& l) const {
  if (l.focused) {
    c.disc(focusColor, x_, y_, r_ + 5.5);
    c.disc(colorBackground, x_, y_, r_ + 4);
  }
  const double from = 3 * pi / 4;
  c.arc(x_, y_, r_, from, 9 * pi / 4, r_ / 5, colorTrack);
  const double a = from + 3 * pi / 2 * data().snap(l.value);
  if (l.value > 0) c.arc(x_, y_, r_, from, a, r_ / 5, ink(l.disabled, colorAccent));
  c.disc(colorBody, x_, y_, 0.72 * r_);
  const point pointer[] = {along(x_, y_, a, 0.3 * r_), along(x_, y_, a, 0.62 * r_)};
  c.line(pointer, ink(l.disabled, colorText), std::max(r_ / 10, 2.0));
  c.text(x_, y_ - r_ - 12, 12, false, alignCenter, ink(l.disabled, colorLabel), data().label());
  paintValue(c, l, data(), *field(), x_, valueY_ + 4);
}

// rows

void row::paintLabel(canvas& c, const look& l) const {
  const rect& b = box_;
  if (labelX_ > 0) {
    c.text(labelX_, b.y + b.h / 2 + 4.5, 12, false, alignLeft, ink(l.disabled, colorLabel),
           data().label());
  }
  if (l.focused) {
    c.round(focusColor, b.x - 2.5, b.y - 2.5, b.w + 5, b.h + 5, 6.5);
    c.round(colorBackground, b.x - 1, b.y - 1, b.w + 2, b.h + 2, 5);
  }
  c.box(colorBody, colorBorder, b.x, b.y, b.w, b.h, 4);
}

// selector

int selector::hit(double x, double y) const {
  if (!box_.contains(x, y)) return partNone;
  const int n = int(names_.size());
  return partSegment + std::min(n - 1, int((x - box_.x) / box_.w * n));
}

void selector::enter(Panel& p) {
  const int n = int(names_.size());
  p.set(*this, data().at((data().index(p.value(*this)) + 1) % n));
}

void selector::press(Panel& p, int part, double, double) {
  p.set(*this, data().at(part - partSegment));
}

bool selector::turn(Panel& p, double notches) {
  p.set(*this, data().moved(p.value(*this), -notches));
  return true;
}

void selector::paint(canvas& c, const look& l) const {
  paintLabel(c, l);
  const int n = int(names_.size());
  const double sw = box_.w / n;
  const int selected = data().index(l.value);
  for (int i = 0; i < n; ++i) {
    Color text = l.disabled ? colorQuiet : colorLabel;
    if (i == selected) {
      c.round(l.disabled ? colorTrack : colorAccent, box_.x + i * sw + 2, box_.y + 2, sw - 4,
              box_.h - 4, 3);
      text = l.disabled ? colorQuiet : colorOnAccent;
    }
    c.text(box_.x + i * sw + sw / 2, box_.y + box_.h / 2 + 4.5, 12, i == selected, alignCenter,
           text, names_[i]);
  }
}

// choice

int choice::hit(double x, double y) const {
  return box_.contains(x, y) ? partKnob : partNone;
}

void choice::enter(Panel& p) {
  p.openList(*this);
}

void choice::press(Panel& p, int, double, double) {
  p.openList(*this);
}

bool choice::turn(Panel& p, double notches) {
  p.set(*this, data().moved(p.value(*this), -notches));
  return true;
}

void choice::paint(canvas& c, const look& l) const {
  paintLabel(c, l);
  const int selected = std::clamp(data().index(l.value), 0, int(names_.size()) - 1);
  c.text(box_.x + 9, box_.y + 16.5, 12, false, alignLeft, ink(l.disabled, colorText),
         names_[selected]);
  const point chevron[] = {{box_.x + box_.w - 18, box_.y + 10},
                           {box_.x + box_.w - 14, box_.y + 14},
                           {box_.x + box_.w - 10, box_.y + 10}};
  c.line(chevron, ink(l.disabled, colorLabel), 1.5);
}

// number field

std::optional<rect> numberField::field() const {
  return rect{box_.x + 24, box_.y, box_.w - 48, box_.h};
}

int numberField::hit(double x, double y) const {
  if (!box_.contains(x, y)) return partNone;
  if (x < box_.x + 24) return partMinus;
  if (x >= box_.x + box_.w - 24) return partPlus;
  return partField;
}

void numberField::enter(Panel& p) {
  p.open(*this);
}

void numberField::press(Panel& p, int part, double, double) {
  if (part == partField) {
    p.open(*this);
    return;
  }
  p.step_ = part == partMinus ? -1 : 1;
  if (p.hold(*this)) {
    p.repeat_ = p.now_() + std::chrono::milliseconds(400);
    p.nudgeHeld(*this);
  }
}

bool numberField::turn(Panel& p, double notches) {
  p.set(*this, data().moved(p.value(*this), notches));
  return true;
}

void numberField::paint(canvas& c, const look& l) const {
  paintLabel(c, l);
  const rect& b = box_;
  c.fill(colorBorder, b.x + 24, b.y + 1, 1, b.h - 2);
  c.fill(colorBorder, b.x + b.w - 25, b.y + 1, 1, b.h - 2);
  const Color arrows = ink(l.disabled, colorLabel);
  const point minus[] = {{b.x + 8.5, b.y + 12}, {b.x + 16.5, b.y + 12}};
  const point plusAcross[] = {{b.x + b.w - 16.5, b.y + 12}, {b.x + b.w - 8.5, b.y + 12}};
  const point plusDown[] = {{b.x + b.w - 12.5, b.y + 8}, {b.x + b.w - 12.5, b.y + 16}};
  c.line(minus, arrows, 1.5);
  c.line(plusAcross, arrows, 1.5);
  c.line(plusDown, arrows, 1.5);
  paintValue(c, l, data(), *field(), b.x + b.w / 2, b.y + 16.5);
}

}  // namespace panel::panelkit
