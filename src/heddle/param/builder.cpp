/*
 * Builds a Parameter through chained setters that write straight into one shared object, then
 * checks the result as a whole. Logarithmic, Default and Steps refuse a bad value by recording an
 * error and leaving the field as it was, so a chain never stops midway. Rules that span several
 * fields wait for Validate, which sees their final state whatever the call order. TryBuild returns
 * the parameter even when there are errors, and Build drops the errors. Choice and Toggle are
 * presets over the same setters.
 */
#include "heddle/param/builder.h"

#include <cmath>
#include <memory>

#include "heddle/param/fold.h"

namespace heddle::param {

namespace {

bool LabelsSpanRange(const Parameter& p) {
  // Written as a negation so that a NaN bound fails too; an infinite bound passes this line but
  // can match no label count below.
  if (!(p.min < p.max) || p.min != std::trunc(p.min) || p.max != std::trunc(p.max)) return false;
  return p.max - p.min + 1 == static_cast<double>(p.labels.size());
}

}  // namespace

Builder::Builder(uint32_t id, std::string name) : p_(std::make_shared<Parameter>()) {
  p_->id = id;
  p_->short_name = name;
  p_->name = std::move(name);
  p_->flags = kAutomatable;
}

Builder Continuous(uint32_t id, std::string name) {
  return Builder(id, std::move(name));
}

Builder& Builder::Range(double min_val, double max_val) {
  p_->min = min_val;
  p_->max = max_val;
  return *this;
}

Builder& Builder::Unit(std::string text) {
  p_->unit = std::move(text);
  return *this;
}

Builder& Builder::Formatter(FormatFunc format, ParseFunc parse) {
  p_->format_func_ = std::move(format);
  p_->parse_func_ = std::move(parse);
  return *this;
}

Builder& Builder::AddFlags(uint32_t bits) {
  p_->flags |= bits;
  return *this;
}

Builder& Builder::Logarithmic(double factor) {
  if (!std::isfinite(factor) || factor <= 0) {
    errs_.push_back(Errorf("factor %v: %w", factor, kErrInvalidCurveFactor));
    return *this;
  }
  p_->logarithmic_factor_ = factor;
  // A positive factor keeps this scale above zero; factor 9 gives ln 10, about 2.303.
  p_->logarithmic_scale_ = std::log1p(factor);
  return *this;
}

Builder& Builder::Default(double plain) {
  if (!std::isfinite(plain)) {
    errs_.push_back(Errorf("default value %v: %w", plain, kErrInvalidNumber));
    return *this;
  }
  // Kept in plain units because Range or Logarithmic may still follow; TryBuild normalizes it once
  // the mapping is settled.
  raw_default_ = plain;
  return *this;
}

Builder& Builder::Steps(int32_t count) {
  if (count < 0) {
    errs_.push_back(Errorf("step count %d: %w", count, kErrInvalidStepCount));
    return *this;
  }
  p_->step_count = count;
  return *this;
}

Builder& Builder::Labels(std::vector<std::string> labels) {
  p_->kind = Kind::kStepped;
  p_->labels = std::move(labels);
  return *this;
}

Builder& Builder::Output() {
  p_->flags = (p_->flags & ~kAutomatable) | kOutput;
  return *this;
}

Built Builder::TryBuild() {
  p_->default_value = p_->Normalize(raw_default_);
  p_->SetNormalized(p_->default_value);
  return {p_, Validate()};
}

std::shared_ptr<Parameter> Builder::Build() {
  return TryBuild().parameter;
}

Error Builder::Err() const {
  return Error::Join(errs_);
}

Error Builder::Validate() const {
  const Parameter& p = *p_;
  std::vector<Error> errs = errs_;
  if (p.name.empty()) errs.push_back(kErrMissingName);
  if (!(p.min < p.max))
    errs.push_back(Errorf("%q: min %v, max %v: %w", p.name, p.min, p.max, kErrInvalidRange));
  // Steps count the gaps, not the values: 0..3 needs 3 steps but, in the label check below, 4
  // labels.
  if (p.step_count > 0 && static_cast<double>(p.step_count) != p.max - p.min)
    errs.push_back(Errorf("%q: range %v..%v does not span %d steps: %w", p.name, p.min, p.max,
                          p.step_count, kErrInvalidStepCount));
  if (p.kind != Kind::kContinuous && !LabelsSpanRange(p))
    errs.push_back(Errorf("%q: %d labels for the integers %v..%v: %w", p.name, p.labels.size(),
                          p.min, p.max, kErrInvalidLabels));
  if (p.logarithmic_factor_ > 0) {
    if (p.step_count > 0)
      errs.push_back(Errorf("%q: logarithmic normalization requires a continuous parameter: %w",
                            p.name, kErrInvalidStepCount));
    // Two finite bounds can still overflow when subtracted: -1e308..1e308 has an infinite span.
    if (!std::isfinite(p.max - p.min))
      errs.push_back(Errorf("%q: logarithmic normalization requires a finite range span: %w",
                            p.name, kErrInvalidRange));
  }
  return Error::Join(errs);
}

Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options) {
  // The name is copied, not moved, because the error for empty options still prints it.
  Builder b(id, name);
  if (options.empty()) {
    b.Formatter([](double) { return std::string(); }, nullptr);
    b.errs_.push_back(Errorf("%q: %w", name, kErrNoOptions));
    return b;
  }
  // Both functions end up stored in the parameter and outlive this call, so they share ownership
  // of one option list.
  auto shared = std::make_shared<const std::vector<ChoiceOption>>(std::move(options));
  FormatFunc format = [shared](double plain) { return OptionName(*shared, plain); };
  ParseFunc parse = [shared](std::string_view text) { return ParseOption(*shared, text); };
  const auto& opts = *shared;
  std::vector<std::string> labels;
  for (const ChoiceOption& o : opts) labels.push_back(o.name);
  // Options valued 0, 1, 2 give range 0..2, 2 steps and 3 labels, which Validate accepts. Gaps
  // between values fail its step and label checks, and a single option fails the range check
  // because min equals max.
  b.Labels(std::move(labels))
      .Range(opts.front().value, opts.back().value)
      .Steps(static_cast<int32_t>(opts.size() - 1))
      .Default(opts.front().value)
      .Formatter(std::move(format), std::move(parse));
  return b;
}

Builder Toggle(uint32_t id, std::string name, std::string off, std::string on) {
  Builder b = Choice(id, std::move(name), {{0, std::move(off), {}}, {1, std::move(on), {}}});
  b.p_->kind = Kind::kToggle;
  return b;
}

std::string OptionName(const std::vector<ChoiceOption>& options, double plain) {
  for (const ChoiceOption& o : options)
    if (o.value == plain) return o.name;
  // With no exact match the truncated value serves as an index into the list, not as an option
  // value: 1.4 picks the second option. NaN fails both comparisons and gives "Unknown".
  double i = std::trunc(plain);
  if (i >= 0 && i < static_cast<double>(options.size()))
    return options[static_cast<size_t>(i)].name;
  return "Unknown";
}

Result<double> ParseOption(const std::vector<ChoiceOption>& options, std::string_view text) {
  std::string_view trimmed = TrimSpace(text);
  // Options are tried in list order, each by name and then by aliases, so the first match wins
  // when texts repeat.
  for (const ChoiceOption& o : options) {
    if (EqualFold(text, o.name)) return o.value;
    for (const std::string& alias : o.aliases)
      if (LowerEqualFold(trimmed, alias)) return o.value;
  }
  return Errorf("%w: %s", kErrUnknownOption, text);
}

}  // namespace heddle::param
