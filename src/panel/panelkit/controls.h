// The built widgets: hit tests, presses, wheel turns, Enter, and their flat painting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "panel/panelkit/canvas.h"
#include "panel/panelkit/panel.h"
#include "panel/panelkit/value.h"
#include "pixels/geometry.h"

namespace panel::panelkit {

// Hit results.
inline constexpr int kPartNone = 0;
inline constexpr int kPartKnob = 1;  // a dial's knob, a drop-down's whole box
inline constexpr int kPartField = 2;
inline constexpr int kPartMinus = 3;
inline constexpr int kPartPlus = 4;
// Must stay the highest part number, because segment i is kPartSegment + i: segment 2 is part 7,
// and a new constant of 6 would collide with segment 1.
inline constexpr int kPartSegment = 5;  // + i: segment i of a selector

// Panel branches on these: a held dial follows the pointer, a held number field repeats on ticks,
// and selectors and choices swap the sense of Left and Right.
enum class Kind { kDial, kSelector, kChoice, kNumberField, kMeter };

// One control of a panel. Panel finds it through Hit and hands the returned part back to Press
// together with the point. Painting gets its value and state in a Look, so it needs no access to
// the panel.
class Widget {
 public:
  explicit Widget(Base b) : b_(std::move(b)) {}
  virtual ~Widget() = default;

  // Mutable because the panel stores the leftover wheel travel of stepped controls in the Base.
  Base& data() { return b_; }
  const Base& data() const { return b_; }
  // The return type is qualified because the member function Kind hides the enum of the same name
  // inside the class.
  virtual panelkit::Kind Kind() const = 0;
  // Enter on the focused widget.
  virtual void Enter(Panel& p) = 0;
  // The value-text box, when the widget has one.
  virtual std::optional<pixels::RectF> Field() const { return std::nullopt; }
  // Returns kPartNone for a miss. The first enabled widget with another result gets the event, so
  // overlapping areas resolve by layout order.
  virtual int Hit(double x, double y) const = 0;
  virtual void Paint(Canvas& c, const Look& l) const = 0;
  virtual void Press(Panel& p, int part, double x, double y) = 0;
  // The Up key sends 1 and Down sends -1; for selectors and choices a negative notch selects the
  // next entry. Continuous controls also get fractions, such as 0.1 for an arrow key with Shift.
  // The result tells whether the event was consumed.
  virtual bool Turn(Panel& p, double notches) = 0;

 private:
  Base b_;
};

class DialWidget final : public Widget {
 public:
  DialWidget(Base b, double x, double y, double r, double value_y)
      : Widget(std::move(b)), x_(x), y_(y), r_(r), value_y_(value_y) {}
  panelkit::Kind Kind() const override { return Kind::kDial; }
  void Enter(Panel& p) override;
  std::optional<pixels::RectF> Field() const override;
  int Hit(double x, double y) const override;
  void Paint(Canvas& c, const Look& l) const override;
  void Press(Panel& p, int part, double x, double y) override;
  bool Turn(Panel& p, double notches) override;

 private:
  double x_, y_, r_, value_y_;
};

// A box of one row with an optional label left of it.
class Row : public Widget {
 public:
  Row(Base b, pixels::RectF box, double label_x)
      : Widget(std::move(b)), box_(box), label_x_(label_x) {}
  // The drop-down's popup opens 2 units below this box and is at least as wide.
  const pixels::RectF& Box() const { return box_; }

 protected:
  // Label, focus ring and frame.
  void PaintLabel(Canvas& c, const Look& l) const;
  pixels::RectF box_;
  double label_x_;
};

class SelectorWidget final : public Row {
 public:
  SelectorWidget(Base b, pixels::RectF box, double label_x, std::vector<std::string> names)
      : Row(std::move(b), box, label_x), names_(std::move(names)) {}
  panelkit::Kind Kind() const override { return Kind::kSelector; }
  void Enter(Panel& p) override;
  int Hit(double x, double y) const override;
  void Paint(Canvas& c, const Look& l) const override;
  void Press(Panel& p, int part, double x, double y) override;
  bool Turn(Panel& p, double notches) override;

 private:
  std::vector<std::string> names_;
};

class ChoiceWidget final : public Row {
 public:
  ChoiceWidget(Base b, pixels::RectF box, double label_x, std::vector<std::string> names)
      : Row(std::move(b), box, label_x), names_(std::move(names)) {}
  panelkit::Kind Kind() const override { return Kind::kChoice; }
  // Row i of the popup sets the value Base::at(i), so reordering the names changes what each row
  // selects.
  const std::vector<std::string>& Names() const { return names_; }
  void Enter(Panel& p) override;
  int Hit(double x, double y) const override;
  void Paint(Canvas& c, const Look& l) const override;
  void Press(Panel& p, int part, double x, double y) override;
  bool Turn(Panel& p, double notches) override;

 private:
  std::vector<std::string> names_;
};

// A double press on its field resets the value, even while an entry is open there.
class NumberFieldWidget final : public Row {
 public:
  using Row::Row;
  panelkit::Kind Kind() const override { return Kind::kNumberField; }
  void Enter(Panel& p) override;
  std::optional<pixels::RectF> Field() const override;
  int Hit(double x, double y) const override;
  void Paint(Canvas& c, const Look& l) const override;
  void Press(Panel& p, int part, double x, double y) override;
  bool Turn(Panel& p, double notches) override;
};

// Takes no input: pointer, wheel and keys pass it by.
class MeterWidget final : public Row {
 public:
  using Row::Row;
  panelkit::Kind Kind() const override { return Kind::kMeter; }
  void Enter(Panel&) override {}
  int Hit(double, double) const override { return kPartNone; }
  void Paint(Canvas& c, const Look& l) const override;
  void Press(Panel&, int, double, double) override {}
  bool Turn(Panel&, double) override { return false; }
};

// Rows are 24 units high unless a control says otherwise.
inline constexpr double kRowHeight = 24;

}  // namespace panel::panelkit
