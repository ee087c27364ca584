// Construction of parameters: a chaining builder that collects misuse instead of failing,
// and the option-list parameter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/param/parameter.h"

namespace heddle::param {

struct ChoiceOption {
  double value = 0;  // the plain value the option stands for
  std::string name;
  std::vector<std::string> aliases;  // extra spellings accepted when parsing
};

// A built parameter, returned whether or not it passed validation.
struct Built {
  std::shared_ptr<Parameter> parameter;
  Error err;
};

class Builder {
 public:
  Builder(uint32_t id, std::string name);

  Builder& Range(double min_val, double max_val);
  Builder& Unit(std::string text);
  Builder& Formatter(FormatFunc format, ParseFunc parse);
  Builder& AddFlags(uint32_t bits);
  Builder& Logarithmic(double factor);
  Builder& Default(double plain);
  Builder& Steps(int32_t count);
  // Presented as the integers of the range, one label each; the mapping stays as it is.
  Builder& Labels(std::vector<std::string> labels);
  // Written by the processor, never by the host.
  Builder& Output();

  // Sets the default and the current value from the plain default, then validates.
  Built TryBuild();
  std::shared_ptr<Parameter> Build();
  // The errors collected by the calls so far, joined; success when there are none.
  Error Err() const;

 private:
  friend Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options);
  friend Builder Toggle(uint32_t id, std::string name, std::string off, std::string on);

  Error Validate() const;

  std::shared_ptr<Parameter> p_;
  double raw_default_ = 0;
  std::vector<Error> errs_;
};

// A continuous 0..1 parameter that the host may automate.
Builder Continuous(uint32_t id, std::string name);

// A stepped list parameter over the option values, texts from the option names.
Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options);

// Off (0) or on (1), with the two texts.
Builder Toggle(uint32_t id, std::string name, std::string off, std::string on);

// The texts of a choice: the option whose value is exactly plain, else the option at the
// truncated position, else "Unknown".
std::string OptionName(const std::vector<ChoiceOption>& options, double plain);
// The value of the first option named text (case folded, untrimmed) or having an alias equal
// to the trimmed, lower-cased text; else kErrUnknownOption.
Result<double> ParseOption(const std::vector<ChoiceOption>& options, std::string_view text);

}  // namespace heddle::param
