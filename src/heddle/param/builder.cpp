#include "heddle/param/builder.h"

#include <cmath>
#include <memory>

#include "heddle/param/fold.h"

namespace heddle::param {

Builder::Builder(uint32_t id, std::string name) : p_(std::make_shared<Parameter>()) {
  p_->ID = id;
  p_->ShortName = name;
  p_->Name = std::move(name);
  p_->Flags = CanAutomate;
}

Builder New(uint32_t id, std::string name) {
  return Builder(id, std::move(name));
}

Builder& Builder::Range(double minVal, double maxVal) {
  p_->Min = minVal;
  p_->Max = maxVal;
  return *this;
}

Builder& Builder::Unit(std::string text) {
  p_->Unit = std::move(text);
  return *this;
}

Builder& Builder::Formatter(FormatFunc format, ParseFunc parse) {
  p_->formatFunc_ = std::move(format);
  p_->parseFunc_ = std::move(parse);
  return *this;
}

Builder& Builder::AddFlags(uint32_t bits) {
  p_->Flags |= bits;
  return *this;
}

Builder& Builder::Logarithmic(double factor) {
  if (!std::isfinite(factor) || factor <= 0) {
    errs_.push_back(errorf("factor %v: %w", factor, ErrInvalidCurveFactor));
    return *this;
  }
  p_->logarithmicFactor_ = factor;
  p_->logarithmicScale_ = std::log1p(factor);
  return *this;
}

Builder& Builder::Default(double plain) {
  if (!std::isfinite(plain)) {
    errs_.push_back(errorf("default value %v: %w", plain, ErrInvalidNumber));
    return *this;
  }
  rawDefault_ = plain;
  return *this;
}

Builder& Builder::Steps(int32_t count) {
  if (count < 0) {
    errs_.push_back(errorf("step count %d: %w", count, ErrInvalidStepCount));
    return *this;
  }
  p_->StepCount = count;
  return *this;
}

Built Builder::TryBuild() {
  p_->DefaultValue = p_->Normalize(rawDefault_);
  p_->SetNormalized(p_->DefaultValue);
  return {p_, validate()};
}

std::shared_ptr<Parameter> Builder::Build() {
  return TryBuild().parameter;
}

Error Builder::Err() const {
  return Error::join(errs_);
}

Error Builder::validate() const {
  const Parameter& p = *p_;
  std::vector<Error> errs = errs_;
  if (p.Name.empty()) errs.push_back(ErrMissingName);
  if (!(p.Min < p.Max))
    errs.push_back(errorf("%q: min %v, max %v: %w", p.Name, p.Min, p.Max, ErrInvalidRange));
  if (p.StepCount > 0 && static_cast<double>(p.StepCount) != p.Max - p.Min)
    errs.push_back(errorf("%q: range %v..%v does not span %d steps: %w", p.Name, p.Min, p.Max,
                          p.StepCount, ErrInvalidStepCount));
  if (p.logarithmicFactor_ > 0) {
    if (p.StepCount > 0)
      errs.push_back(errorf("%q: logarithmic normalization requires a continuous parameter: %w",
                            p.Name, ErrInvalidStepCount));
    if (!std::isfinite(p.Max - p.Min))
      errs.push_back(errorf("%q: logarithmic normalization requires a finite range span: %w",
                            p.Name, ErrInvalidRange));
  }
  return Error::join(errs);
}

Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options) {
  Builder b(id, name);
  if (options.empty()) {
    b.Formatter([](double) { return std::string(); }, nullptr);
    b.errs_.push_back(errorf("%q: %w", name, ErrNoOptions));
    return b;
  }
  auto shared = std::make_shared<const std::vector<ChoiceOption>>(std::move(options));
  FormatFunc format = [shared](double plain) { return OptionName(*shared, plain); };
  ParseFunc parse = [shared](std::string_view text) { return ParseOption(*shared, text); };
  const auto& opts = *shared;
  b.AddFlags(IsList)
      .Range(opts.front().Value, opts.back().Value)
      .Steps(static_cast<int32_t>(opts.size() - 1))
      .Default(opts.front().Value)
      .Formatter(std::move(format), std::move(parse));
  return b;
}

std::string OptionName(const std::vector<ChoiceOption>& options, double plain) {
  for (const ChoiceOption& o : options)
    if (o.Value == plain) return o.Name;
  double i = std::trunc(plain);
  if (i >= 0 && i < static_cast<double>(options.size()))
    return options[static_cast<size_t>(i)].Name;
  return "Unknown";
}

Result<double> ParseOption(const std::vector<ChoiceOption>& options, std::string_view text) {
  std::string_view trimmed = trimSpace(text);
  for (const ChoiceOption& o : options) {
    if (equalFold(text, o.Name)) return o.Value;
    for (const std::string& alias : o.Aliases)
      if (lowerEqualFold(trimmed, alias)) return o.Value;
  }
  return errorf("%w: %s", ErrUnknownOption, text);
}

}  // namespace heddle::param
