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

// Set on parameters that the host reports but nobody may edit.
inline constexpr uint32_t readOnlyFlag = 0x2;

// A typed text split into its leading number and the (trimmed) rest.
struct numberAndRest {
  std::string number;  // empty when the text does not start with one
  std::string rest;
};
numberAndRest split(std::string_view text);

struct base : Common {
  std::shared_ptr<heddle::param::Parameter> param;
  int steps = 0;     // 0: continuous
  double wheel = 0;  // fractional wheel notches carried over

  bool continuous() const { return steps <= 0; }
  double snap(double v) const;
  // n notches from v: 1 % of the range each for continuous values, one step otherwise.
  double moved(double v, double n) const;
  int index(double v) const;
  // The value of choice i.
  double at(int i) const;
  std::string shown(double v) const;
  // shown(v), kept while v stays the value last asked for: value texts depend on the value alone.
  const std::string& shownText(double v) const;
  bool enabled() const;
  const std::string& label() const { return Label.empty() ? param->Name : Label; }
  // The normalized default, snapped.
  double reset() const { return snap(param->DefaultValue); }

  // The value text cut down to its leading number, when it has one.
  std::string editable(double v) const;
  // The normalized value of a typed text; v is the value shown while it was typed.
  std::optional<double> parse(std::string_view text, double v) const;
  std::optional<double> factor(std::string_view unit, double v) const;
  std::optional<double> plain(bool ok, double p) const;

 private:
  mutable std::optional<double> textValue_;
  mutable std::string text_;
};

// The choice names of a segmented or drop-down widget; sets steps from given names.
heddle::Result<std::vector<std::string>> names(base& b, const std::vector<std::string>& given);

}  // namespace panel::panelkit
