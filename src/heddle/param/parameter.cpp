#include "heddle/param/parameter.h"

#include <bit>
#include <cmath>

#include "heddle/param/number.h"

namespace heddle::param {

const Error ErrInvalidNumber = Error::message("invalid number");
const Error ErrUnknownOption = Error::message("unknown option");
const Error ErrNoOptions = Error::message("choice parameter requires at least one option");
const Error ErrDuplicateID = Error::message("parameter ID already registered");
const Error ErrMissingName = Error::message("parameter name must not be empty");
const Error ErrInvalidRange = Error::message("parameter max must be greater than min");
const Error ErrInvalidCurveFactor = Error::message("invalid logarithmic curve factor");
const Error ErrInvalidStepCount = Error::message("invalid step count");

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52

// NaN goes to the bottom as well, so a degenerate range can never store a NaN.
double clamp01(double v) {
  if (!(v > 0)) return 0;
  return v > 1 ? 1 : v;
}

uint64_t bitsOf(double v) {
  return std::bit_cast<uint64_t>(v);
}
double fromBits(uint64_t b) {
  return std::bit_cast<double>(b);
}

}  // namespace

void Smoother::SetTarget(double target) {
  if (!std::isfinite(target)) return;
  double current = fromBits(target_.load(std::memory_order_acquire));
  if (fromBits(threshold_.load(std::memory_order_acquire)) > std::fabs(target - current)) return;
  target_.store(bitsOf(target), std::memory_order_release);
  smoothing_.store(true, std::memory_order_release);
}

double Smoother::Target() const {
  return fromBits(target_.load(std::memory_order_acquire));
}

void Smoother::SetThreshold(double threshold) {
  threshold_.store(bitsOf(threshold), std::memory_order_release);
}

bool Smoother::Smoothing() const {
  return smoothing_.load(std::memory_order_acquire);
}

double Parameter::GetNormalized() const noexcept {
  return fromBits(value_.load(std::memory_order_acquire));
}

double Parameter::GetPlain() const noexcept {
  return Denormalize(GetNormalized());
}

void Parameter::SetNormalized(double normalized) noexcept {
  if (!std::isfinite(normalized)) return;
  double v = clamp01(normalized);
  value_.store(bitsOf(v), std::memory_order_release);
  if (Smoother* s = smoother_.load(std::memory_order_acquire)) s->SetTarget(Denormalize(v));
}

void Parameter::SetPlain(double plain) noexcept {
  if (!std::isfinite(plain)) return;
  SetNormalized(Normalize(plain));
}

double Parameter::Normalize(double plain) const noexcept {
  if (std::isnan(plain)) return 0;
  if (StepCount > 0) return clamp01((plain - Min) / StepCount);
  if (Max <= Min) return 0;
  double u = clamp01((plain - Min) / (Max - Min));
  if (logarithmicFactor_ > kEpsilon && u > 0 && u < 1)
    return std::log1p(u * logarithmicFactor_) / logarithmicScale_;
  return u;
}

double Parameter::Denormalize(double normalized) const noexcept {
  double n = clamp01(normalized);
  if (StepCount > 0) return std::round(StepCount * n) + Min;
  if (!(logarithmicFactor_ > 0)) return n * (Max - Min) + Min;
  if (n == 0) return Min;
  if (n == 1) return Max;
  double u = n;
  if (logarithmicFactor_ > kEpsilon)
    u = clamp01(std::expm1(n * logarithmicScale_) / logarithmicFactor_);
  double plain = u * (Max - Min) + Min;
  return plain < Max ? plain : Max;
}

void Parameter::AttachSmoother(Smoother* smoother) noexcept {
  smoother_.store(smoother, std::memory_order_release);
}

std::string Parameter::FormatValue(double normalized) const {
  double plain = Denormalize(normalized);
  if (formatFunc_) return formatFunc_(plain);
  return formatFixed(plain, StepCount > 0 ? 0 : 2);
}

Result<double> Parameter::ParseValue(std::string_view text) const {
  Result<double> plain = parseFunc_ ? parseFunc_(text) : parseNumber(text);
  if (!plain) return plain.error();
  return Normalize(*plain);
}

}  // namespace heddle::param
