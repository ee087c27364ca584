/*
 * Converts between normalized values, choice indices and the texts shown or typed. Moved, Index,
 * reset and Parse all go through Snap, so their results lie on a step and within 0 to 1. Names
 * must settle steps before a choice widget relies on them.
 */
#include "panel/panelkit/value.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "heddle/param/fold.h"
#include "heddle/param/number.h"

namespace panel::panelkit {

namespace {

using heddle::param::TrimSpace;

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

double Base::Snap(double v) const {
  const double c = std::clamp(v, 0.0, 1.0);
  if (Continuous()) return c;
  return std::round(c * steps) / steps;
}

// Snapping first makes a step start from the choice shown: with 4 steps, one notch from 0.3 runs
// 0.25 + 0.25 = 0.5.
double Base::Moved(double v, double n) const {
  if (Continuous()) return Snap(Snap(v) + n / 100);
  return Snap(Snap(v) + n / steps);
}

int Base::Index(double v) const {
  return int(std::round(Snap(v) * steps));
}

double Base::at(int i) const {
  return double(i) / std::max(steps, 1);
}

std::string Base::Shown(double v) const {
  if (format) return format(v);
  std::string text(TrimSpace(param->FormatValue(v)));
  if (!param->unit.empty() && !EndsWith(text, param->unit)) text += " " + param->unit;
  return text;
}

// The returned reference is to the cache itself, so a call with another value overwrites the text.
const std::string& Base::ShownText(double v) const {
  if (text_value_ != v) {
    text_ = Shown(v);
    text_value_ = v;
  }
  return text_;
}

bool Base::Enabled() const {
  return !param->IsOutput() && (!enabled || enabled());
}

std::string Base::Editable(double v) const {
  const std::string text = Shown(v);
  const heddle::param::NumberAndRest parts = heddle::param::SplitNumber(text);
  return parts.number.empty() ? text : parts.number;
}

std::optional<double> Base::Parse(std::string_view text, double v) const {
  if (parse) {
    // Not-a-number and infinite results are refused before Normalize, since clamping cannot mend a
    // NaN.
    const std::optional<double> p = parse(text);
    if (!p || std::isnan(*p) || std::fabs(*p) > std::numeric_limits<double>::max())
      return std::nullopt;
    return Snap(param->Normalize(*p));
  }
  // Words such as inf or nan are numbers, but no value anyone types into a field.
  const std::string_view word = TrimSpace(text);
  if (heddle::param::SplitNumber(word).number.empty() && heddle::param::ParseNumber(word).Ok())
    return std::nullopt;
  const heddle::Result<double> own =
      param->ParseValue(text, heddle::param::SplitNumber(Shown(v)).rest);
  if (!own) return std::nullopt;
  return Snap(own.value());
}

heddle::Result<std::vector<std::string>> Names(Base& b, const std::vector<std::string>& given) {
  // Three names give 2 steps; a single name gives 0 and fails below, just as a continuous
  // parameter without names does.
  if (!given.empty()) b.steps = int(given.size()) - 1;
  if (b.steps <= 0) return heddle::Errorf("panelkit: parameter %q has no choices", b.param->name);
  if (!given.empty()) return given;
  std::vector<std::string> generated;
  for (int i = 0; i <= b.steps; ++i) generated.push_back(b.Shown(double(i) / b.steps));
  return generated;
}

}  // namespace panel::panelkit
