#include "panel/panelkit/value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

#include "heddle/param/fold.h"
#include "heddle/param/number.h"

namespace panel::panelkit {

namespace {

using heddle::param::equalFold;
using heddle::param::trimSpace;

// An optional sign, then digits with an optional decimal point or comma and more digits, or a
// point or comma followed by digits.
const std::regex& numberText() {
  static const std::regex pattern(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+))");
  return pattern;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool finite(const heddle::Result<double>& r) {
  return r.ok() && std::isfinite(r.value());
}

}  // namespace

numberAndRest split(std::string_view text) {
  const std::string trimmed(trimSpace(text));
  std::smatch m;
  if (!std::regex_search(trimmed, m, numberText())) return {"", trimmed};
  const std::string number = m.str(0);
  return {number, std::string(trimSpace(std::string_view(trimmed).substr(number.size())))};
}

double base::snap(double v) const {
  const double c = std::clamp(v, 0.0, 1.0);
  if (continuous()) return c;
  return std::round(c * steps) / steps;
}

double base::moved(double v, double n) const {
  if (continuous()) return snap(snap(v) + n / 100);
  return snap(snap(v) + n / steps);
}

int base::index(double v) const {
  return int(std::round(snap(v) * steps));
}

double base::at(int i) const {
  return double(i) / std::max(steps, 1);
}

std::string base::shown(double v) const {
  if (Format) return Format(v);
  std::string text(trimSpace(param->FormatValue(v)));
  if (!param->Unit.empty() && !endsWith(text, param->Unit)) text += " " + param->Unit;
  return text;
}

const std::string& base::shownText(double v) const {
  if (textValue_ != v) {
    text_ = shown(v);
    textValue_ = v;
  }
  return text_;
}

bool base::enabled() const {
  return (param->Flags & readOnlyFlag) == 0 && (!Enabled || Enabled());
}

std::string base::editable(double v) const {
  const std::string text = shown(v);
  numberAndRest parts = split(text);
  return parts.number.empty() ? text : parts.number;
}

std::optional<double> base::parse(std::string_view text, double v) const {
  if (Parse) {
    const std::optional<double> p = Parse(text);
    return plain(p.has_value(), p.value_or(0));
  }
  numberAndRest parts = split(text);
  if (!parts.number.empty()) {
    const std::optional<double> f = factor(parts.rest, v);
    if (!f) return std::nullopt;
    std::string number = parts.number;
    if (const size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
    if (*f == 1) {
      if (const auto own = param->ParseValue(number); finite(own)) return snap(own.value());
    }
    const auto p = heddle::param::parseNumber(number);
    return plain(p.ok(), p.ok() ? p.value() * *f : 0);
  }
  const std::string_view word = trimSpace(text);
  // Words such as inf or nan are numbers, not option names.
  if (heddle::param::parseNumber(word).ok()) return std::nullopt;
  const auto own = param->ParseValue(word);
  if (!finite(own)) return std::nullopt;
  return snap(own.value());
}

std::optional<double> base::factor(std::string_view unit, double v) const {
  const std::string& own = param->Unit;
  const std::string shownUnit = split(shown(v)).rest;
  if (equalFold(unit, "k") || (!own.empty() && equalFold(unit, "k" + own))) return 1000;
  if (unit.empty() || equalFold(unit, own) || equalFold(unit, shownUnit)) return 1;
  if (own == "ms" && unit == "s") return 1000;
  return std::nullopt;
}

std::optional<double> base::plain(bool ok, double p) const {
  if (!ok || std::isnan(p) || std::fabs(p) > std::numeric_limits<double>::max()) {
    return std::nullopt;
  }
  return snap(param->Normalize(p));
}

heddle::Result<std::vector<std::string>> names(base& b, const std::vector<std::string>& given) {
  if (!given.empty()) b.steps = int(given.size()) - 1;
  if (b.steps <= 0) return heddle::errorf("panelkit: parameter %q has no choices", b.param->Name);
  if (!given.empty()) return given;
  std::vector<std::string> generated;
  for (int i = 0; i <= b.steps; ++i) generated.push_back(b.shown(double(i) / b.steps));
  return generated;
}

}  // namespace panel::panelkit
