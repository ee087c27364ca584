// An automatable value: plain range and unit, current value in normalized form, mappings
// between plain and normalized values, and value texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"

namespace heddle::param {

// How hosts and editors present a parameter; the value mapping is set apart by step_count.
enum class Kind : uint8_t {
  kContinuous,
  kStepped,  // the integers min..max, each with a label
  kToggle,   // off at min, on at max
};

// The framework's flag bits; each format wrapper maps them to its own.
inline constexpr uint32_t kAutomatable = 1u << 0;    // hosts may record and play it back
inline constexpr uint32_t kProgramChange = 1u << 1;  // selects a factory program
inline constexpr uint32_t kHidden = 1u << 2;         // hosts should not show it
// Written by the processor for its editor and for meters: no host sets it, and it is not part
// of the state.
inline constexpr uint32_t kOutput = 1u << 3;

extern const Error kErrInvalidNumber;
extern const Error kErrUnknownOption;
extern const Error kErrNoOptions;
extern const Error kErrDuplicateId;
extern const Error kErrMissingName;
extern const Error kErrInvalidRange;
extern const Error kErrInvalidCurveFactor;
extern const Error kErrInvalidStepCount;
extern const Error kErrInvalidLabels;

using FormatFunc = std::function<std::string(double plain)>;
using ParseFunc = std::function<Result<double>(std::string_view text)>;

// The target of a value ramp; a parameter hands it every value set.
class Smoother {
 public:
  // Ignores non-finite targets and moves smaller than the threshold.
  void SetTarget(double target);
  double Target() const;
  void SetThreshold(double threshold);
  bool Smoothing() const;

 private:
  std::atomic<uint64_t> target_{0};
  std::atomic<uint64_t> threshold_{0};
  std::atomic<bool> smoothing_{false};
};

// Descriptive fields are set by the Builder and never change once the parameter is shared;
// the value is one atomic word that any thread reads and writes without a lock.
class Parameter {
 public:
  uint32_t id = 0;
  std::string name;
  std::string short_name;
  std::string unit;
  double min = 0;
  double max = 1;
  double default_value = 0;  // normalized
  int32_t step_count = 0;    // 0 continuous; n > 0 gives the plain values min, min+1, ..., max
  uint32_t flags = 0;
  param::Kind kind = Kind::kContinuous;
  std::vector<std::string> labels;  // stepped and toggle: one per integer from min to max

  bool Automatable() const { return flags & kAutomatable; }
  bool IsOutput() const { return flags & kOutput; }
  bool Logarithmic() const { return logarithmic_factor_ > 0; }

  Parameter() = default;
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  // Lock-free and allocation-free: safe on the audio thread.
  double GetNormalized() const noexcept;
  double GetPlain() const noexcept;
  // Non-finite values are ignored; the rest is clamped to [0, 1].
  void SetNormalized(double normalized) noexcept;
  void SetPlain(double plain) noexcept;
  double Normalize(double plain) const noexcept;
  double Denormalize(double normalized) const noexcept;

  // The smoother is not owned and must outlive the parameter (or be detached with null).
  void AttachSmoother(Smoother* smoother) noexcept;

  // Off the audio thread only: these allocate.
  std::string FormatValue(double normalized) const;
  // The normalized value of a text as a user types it, for hosts and editors alike: what the
  // parameter's own parser (or a plain number) takes, else a number followed by the unit,
  // also_unit, "k" for thousands, or "s" for a parameter in ms; a comma may stand for the
  // point. A text none of these take fails with what is accepted, the parser's own error as
  // the cause.
  Result<double> ParseValue(std::string_view text, std::string_view also_unit = {}) const;

 private:
  friend class Builder;

  // The parser's or the plain number's reading of the whole text, normalized.
  Result<double> ParseOwn(std::string_view text) const;

  std::atomic<uint64_t> value_{0};
  std::atomic<Smoother*> smoother_{nullptr};
  double logarithmic_factor_ = 0;
  double logarithmic_scale_ = 0;
  FormatFunc format_func_;
  ParseFunc parse_func_;
};

}  // namespace heddle::param
