#include "panel/panelkit/value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

#include "heddle/param/fold.h"
#include "heddle/param/number.h"

namespace panel::panelkit {

namespace {

using heddle::param::EqualFold;
using heddle::param::TrimSpace;

// An optional sign, then digits with an optional decimal point or comma and more digits, or a
// point or comma followed by digits.
const std::regex& NumberText() {
  static const std::regex kPattern(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+))");
  return kPattern;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool Finite(const heddle::Result<double>& r) {
  return r.Ok() && std::isfinite(r.value());
}

}  // namespace

NumberAndRest Split(std::string_view text) {
  const std::string trimmed(TrimSpace(text));
  std::smatch m;
  if (!std::regex_search(trimmed, m, NumberText())) return {"", trimmed};
  const std::string number = m.str(0);
  return {number, std::string(TrimSpace(std::string_view(trimmed).substr(number.size())))};
}

double Base::Snap(double v) const {
  const double c = std::clamp(v, 0.0, 1.0);
  if (Continuous()) return c;
  return std::round(c * steps) / steps;
}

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
  NumberAndRest parts = Split(text);
  return parts.number.empty() ? text : parts.number;
}

std::optional<double> Base::Parse(std::string_view text, double v) const {
  if (parse) {
    const std::optional<double> p = parse(text);
    return Plain(p.has_value(), p.value_or(0));
  }
  NumberAndRest parts = Split(text);
  if (!parts.number.empty()) {
    const std::optional<double> f = Factor(parts.rest, v);
    if (!f) return std::nullopt;
    std::string number = parts.number;
    if (const size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
    if (*f == 1) {
      if (const auto own = param->ParseValue(number); Finite(own)) return Snap(own.value());
    }
    const auto p = heddle::param::ParseNumber(number);
    return Plain(p.Ok(), p.Ok() ? p.value() * *f : 0);
  }
  const std::string_view word = TrimSpace(text);
  // Words such as inf or nan are numbers, not option names.
  if (heddle::param::ParseNumber(word).Ok()) return std::nullopt;
  const auto own = param->ParseValue(word);
  if (!Finite(own)) return std::nullopt;
  return Snap(own.value());
}

std::optional<double> Base::Factor(std::string_view unit, double v) const {
  const std::string& own = param->unit;
  const std::string shown_unit = Split(Shown(v)).rest;
  if (EqualFold(unit, "k") || (!own.empty() && EqualFold(unit, "k" + own))) return 1000;
  if (unit.empty() || EqualFold(unit, own) || EqualFold(unit, shown_unit)) return 1;
  if (own == "ms" && unit == "s") return 1000;
  return std::nullopt;
}

std::optional<double> Base::Plain(bool ok, double p) const {
  if (!ok || std::isnan(p) || std::fabs(p) > std::numeric_limits<double>::max()) {
    return std::nullopt;
  }
  return Snap(param->Normalize(p));
}

heddle::Result<std::vector<std::string>> Names(Base& b, const std::vector<std::string>& given) {
  if (!given.empty()) b.steps = int(given.size()) - 1;
  if (b.steps <= 0) return heddle::Errorf("panelkit: parameter %q has no choices", b.param->name);
  if (!given.empty()) return given;
  std::vector<std::string> generated;
  for (int i = 0; i <= b.steps; ++i) generated.push_back(b.Shown(double(i) / b.steps));
  return generated;
}

}  // namespace panel::panelkit
