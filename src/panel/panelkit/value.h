// A widget's binding to its parameter: snapping and stepping of normalized values, value texts,
// and the unit-aware reading of typed values.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/param/parameter.h"
#include "panel/panelkit/panel.h"

namespace panel::panelkit {

struct Base : Common {
  std::shared_ptr<heddle::param::Parameter> param;
  int steps = 0;     // 0: continuous
  double wheel = 0;  // fractional wheel notches carried over

  bool Continuous() const { return steps <= 0; }
  double Snap(double v) const;
  // n notches from v: 1 % of the range each for continuous values, one step otherwise.
  double Moved(double v, double n) const;
  int Index(double v) const;
  // The value of choice i.
  double at(int i) const;
  std::string Shown(double v) const;
  // shown(v), kept while v stays the value last asked for: value texts depend on the value alone.
  const std::string& ShownText(double v) const;
  bool Enabled() const;
  const std::string& Label() const { return label.empty() ? param->name : label; }
  // The normalized default, snapped.
  double reset() const { return Snap(param->default_value); }

  // The value text cut down to its leading number, when it has one.
  std::string Editable(double v) const;
  // The normalized value of a typed text, by the parameter's own reading, which also takes the
  // unit shown; v is the value shown while it was typed.
  std::optional<double> Parse(std::string_view text, double v) const;

 private:
  mutable std::optional<double> text_value_;
  mutable std::string text_;
};

// The choice names of a segmented or drop-down widget; sets steps from given names.
heddle::Result<std::vector<std::string>> Names(Base& b, const std::vector<std::string>& given);

}  // namespace panel::panelkit
