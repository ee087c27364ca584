/*
 * Holds a parameter's value in normalized form, 0 to 1, and converts it to plain units on demand.
 * SetPlain goes through Normalize into SetNormalized, which clamps, stores and then hands the
 * plain value to an attached Smoother. Doubles shared between threads travel as bit patterns in
 * 64-bit atomics, written with release and read with acquire. FormatValue denormalizes before it
 * writes text, and ParseValue tries several readings and normalizes the one that fits.
 */
#include "heddle/param/parameter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "heddle/param/fold.h"
#include "heddle/param/number.h"

namespace heddle::param {

const Error kErrInvalidNumber = Error::Message("invalid number");
const Error kErrUnknownOption = Error::Message("unknown option");
const Error kErrNoOptions = Error::Message("choice parameter requires at least one option");
const Error kErrDuplicateId = Error::Message("parameter ID already registered");
const Error kErrMissingName = Error::Message("parameter name must not be empty");
const Error kErrInvalidRange = Error::Message("parameter max must be greater than min");
const Error kErrInvalidCurveFactor = Error::Message("invalid logarithmic curve factor");
const Error kErrInvalidStepCount = Error::Message("invalid step count");
const Error kErrInvalidLabels = Error::Message("stepped parameters need one label per value");

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52

// NaN goes to the bottom as well, so a degenerate range can never store a NaN.
double Clamp01(double v) {
  if (!(v > 0)) return 0;
  return v > 1 ? 1 : v;
}

uint64_t BitsOf(double v) {
  return std::bit_cast<uint64_t>(v);
}
double FromBits(uint64_t b) {
  return std::bit_cast<double>(b);
}

}  // namespace

void Smoother::SetTarget(double target) {
  if (!std::isfinite(target)) return;
  double current = FromBits(target_.load(std::memory_order_acquire));
  // The distance is measured from the last accepted target, so small moves add up: with a
  // threshold of 0.1 and a target of 0, 0.06 is ignored but a following 0.12 is taken. A threshold
  // of 0 lets every finite target in.
  if (FromBits(threshold_.load(std::memory_order_acquire)) > std::fabs(target - current)) return;
  target_.store(BitsOf(target), std::memory_order_release);
  // Set after the target, so a thread that sees the flag also sees that target or a later one.
  smoothing_.store(true, std::memory_order_release);
}

double Smoother::Target() const {
  return FromBits(target_.load(std::memory_order_acquire));
}

void Smoother::SetThreshold(double threshold) {
  threshold_.store(BitsOf(threshold), std::memory_order_release);
}

bool Smoother::Smoothing() const {
  return smoothing_.load(std::memory_order_acquire);
}

double Parameter::GetNormalized() const noexcept {
  return FromBits(value_.load(std::memory_order_acquire));
}

double Parameter::GetPlain() const noexcept {
  return Denormalize(GetNormalized());
}

void Parameter::SetNormalized(double normalized) noexcept {
  if (!std::isfinite(normalized)) return;
  double v = Clamp01(normalized);
  value_.store(BitsOf(v), std::memory_order_release);
  // The smoother works in plain units, so for a stepped parameter it gets the snapped value,
  // although value_ keeps the unsnapped one.
  if (Smoother* s = smoother_.load(std::memory_order_acquire)) s->SetTarget(Denormalize(v));
}

void Parameter::SetPlain(double plain) noexcept {
  // Normalize would turn NaN and infinities into ordinary values, so they must be stopped before
  // it.
  if (!std::isfinite(plain)) return;
  SetNormalized(Normalize(plain));
}

double Parameter::Normalize(double plain) const noexcept {
  if (std::isnan(plain)) return 0;
  // step_count is the distance from min to max, not the number of values: min 1 with step_count 3
  // gives 1, 2, 3, 4, and 2 maps to 1/3.
  if (step_count > 0) return Clamp01((plain - min) / step_count);
  if (max <= min) return 0;
  double u = Clamp01((plain - min) / (max - min));
  // The ends skip the curve to stay exactly 0 and 1. With a factor of 99 and a scale of ln 100, u
  // = 1/11 becomes ln 10 / ln 100 = 0.5.
  if (logarithmic_factor_ > kEpsilon && u > 0 && u < 1)
    return std::log1p(u * logarithmic_factor_) / logarithmic_scale_;
  return u;
}

double Parameter::Denormalize(double normalized) const noexcept {
  double n = Clamp01(normalized);
  // Snaps to the nearest step, halves upward: with step_count 3 and min 1, 0.5 gives round(1.5) +
  // 1 = 3.
  if (step_count > 0) return std::round(step_count * n) + min;
  if (!(logarithmic_factor_ > 0)) return n * (max - min) + min;
  if (n == 0) return min;
  if (n == 1) return max;
  double u = n;
  // Inverse of the curve in Normalize; a factor at or below kEpsilon stays linear in both
  // directions.
  if (logarithmic_factor_ > kEpsilon)
    u = Clamp01(std::expm1(n * logarithmic_scale_) / logarithmic_factor_);
  double plain = u * (max - min) + min;
  // Rounding in the line above could land just past max.
  return plain < max ? plain : max;
}

void Parameter::AttachSmoother(Smoother* smoother) noexcept {
  smoother_.store(smoother, std::memory_order_release);
}

std::string Parameter::FormatValue(double normalized) const {
  double plain = Denormalize(normalized);
  if (format_func_) return format_func_(plain);
  if (!labels.empty()) {
    // labels[0] belongs to min; the clamp keeps the index inside the list even when there are
    // fewer labels than steps.
    const double i = std::clamp(std::round(plain - min), 0.0, double(labels.size() - 1));
    return labels[static_cast<size_t>(i)];
  }
  return FormatFixed(plain, step_count > 0 ? 0 : 2);
}

namespace {

// What a number followed by this unit is worth in the parameter's own unit; none for a unit it
// does not take.
std::optional<double> UnitFactor(std::string_view unit, std::string_view own,
                                 std::string_view also) {
  // For a parameter in Hz, "k" and "kHz" in any case both give 1000.
  if (EqualFold(unit, "k") || (!own.empty() && EqualFold(unit, "k" + std::string(own))))
    return 1000;
  if (unit.empty() || EqualFold(unit, own) || (!also.empty() && EqualFold(unit, also))) return 1;
  if (own == "ms" && unit == "s") return 1000;
  return std::nullopt;
}

// The texts ParseValue takes, in words, for its error.
std::string Accepted(const Parameter& p) {
  std::string words = "a number";
  if (!p.unit.empty()) words += " with or without " + p.unit;
  if (p.labels.empty()) words += ", k for thousands";
  if (p.unit == "ms") words += ", s for seconds";
  if (!p.labels.empty()) {
    words += ", or one of";
    for (size_t i = 0; i < p.labels.size(); ++i) words += (i ? ", " : " ") + p.labels[i];
  }
  return words;
}

}  // namespace

// A number outside the range is no error: Normalize clamps it, so 5000 in a linear range of 0 to
// 1000 becomes 1.
Result<double> Parameter::ParseOwn(std::string_view text) const {
  Result<double> plain = parse_func_ ? parse_func_(text) : ParseNumber(text);
  if (!plain) return plain.error();
  return Normalize(*plain);
}

Result<double> Parameter::ParseValue(std::string_view text, std::string_view also_unit) const {
  const Result<double> own = ParseOwn(text);
  if (own) return own;
  NumberAndRest typed = SplitNumber(text);
  // Without a leading number, rest is the trimmed text, so a word that failed only for its
  // surrounding blanks gets a second try.
  if (typed.number.empty())
    if (Result<double> word = ParseOwn(typed.rest)) return word;
  const std::optional<double> factor = UnitFactor(typed.rest, unit, also_unit);
  if (!typed.number.empty() && factor) {
    if (const size_t comma = typed.number.find(','); comma != std::string::npos)
      typed.number[comma] = '.';
    // An unscaled number goes to the parameter's own parser first, which may read it differently
    // from a plain number. A scaled one skips that parser: "2.5k" is read as 2.5 and normalized as
    // 2500.
    if (*factor == 1)
      if (Result<double> number = ParseOwn(typed.number)) return number;
    const Result<double> number = ParseNumber(typed.number);
    if (number && std::isfinite(*number * *factor)) return Normalize(*number * *factor);
  }
  return Errorf("%q is not a value of %q, which takes %s: %w", text, name, Accepted(*this),
                own.error());
}

}  // namespace heddle::param
