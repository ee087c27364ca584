// The built widgets: hit tests, presses, wheel turns, Enter, and their flat painting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "panel/panelkit/canvas.h"
#include "panel/panelkit/panel.h"
#include "panel/panelkit/rect.h"
#include "panel/panelkit/value.h"

namespace panel::panelkit {

// Hit results.
inline constexpr int partNone = 0;
inline constexpr int partKnob = 1;  // a dial's knob, a drop-down's whole box
inline constexpr int partField = 2;
inline constexpr int partMinus = 3;
inline constexpr int partPlus = 4;
inline constexpr int partSegment = 5;  // + i: segment i of a selector

enum class kind { dial, selector, choice, numberField };

class widget {
 public:
  explicit widget(base b) : b_(std::move(b)) {}
  virtual ~widget() = default;

  base& data() { return b_; }
  const base& data() const { return b_; }
  virtual panelkit::kind kind() const = 0;
  // Enter on the focused widget.
  virtual void enter(Panel& p) = 0;
  // The value-text box, when the widget has one.
  virtual std::optional<rect> field() const { return std::nullopt; }
  virtual int hit(double x, double y) const = 0;
  virtual void paint(canvas& c, const look& l) const = 0;
  virtual void press(Panel& p, int part, double x, double y) = 0;
  virtual bool turn(Panel& p, double notches) = 0;

 private:
  base b_;
};

class dial final : public widget {
 public:
  dial(base b, double x, double y, double r, double valueY)
      : widget(std::move(b)), x_(x), y_(y), r_(r), valueY_(valueY) {}
  panelkit::kind kind() const override { return kind::dial; }
  void enter(Panel& p) override;
  std::optional<rect> field() const override;
  int hit(double x, double y) const override;
  void paint(canvas& c, const look& l) const override;
  void press(Panel& p, int part, double x, double y) override;
  bool turn(Panel& p, double notches) override;

 private:
  double x_, y_, r_, valueY_;
};

// A box of one row with an optional label left of it.
class row : public widget {
 public:
  row(base b, rect box, double labelX) : widget(std::move(b)), box_(box), labelX_(labelX) {}
  const rect& box() const { return box_; }

 protected:
  // Label, focus ring and frame.
  void paintLabel(canvas& c, const look& l) const;
  rect box_;
  double labelX_;
};

class selector final : public row {
 public:
  selector(base b, rect box, double labelX, std::vector<std::string> names)
      : row(std::move(b), box, labelX), names_(std::move(names)) {}
  panelkit::kind kind() const override { return kind::selector; }
  void enter(Panel& p) override;
  int hit(double x, double y) const override;
  void paint(canvas& c, const look& l) const override;
  void press(Panel& p, int part, double x, double y) override;
  bool turn(Panel& p, double notches) override;

 private:
  std::vector<std::string> names_;
};

class choice final : public row {
 public:
  choice(base b, rect box, double labelX, std::vector<std::string> names)
      : row(std::move(b), box, labelX), names_(std::move(names)) {}
  panelkit::kind kind() const override { return kind::choice; }
  const std::vector<std::string>& names() const { return names_; }
  void enter(Panel& p) override;
  int hit(double x, double y) const override;
  void paint(canvas& c, const look& l) const override;
  void press(Panel& p, int part, double x, double y) override;
  bool turn(Panel& p, double notches) override;

 private:
  std::vector<std::string> names_;
};

class numberField final : public row {
 public:
  using row::row;
  panelkit::kind kind() const override { return kind::numberField; }
  void enter(Panel& p) override;
  std::optional<rect> field() const override;
  int hit(double x, double y) const override;
  void paint(canvas& c, const look& l) const override;
  void press(Panel& p, int part, double x, double y) override;
  bool turn(Panel& p, double notches) override;
};

// Rows are 24 units high unless a control says otherwise.
inline constexpr double rowHeight = 24;

}  // namespace panel::panelkit
