// Factory programs for a format that has presets but no program parameter: a parameter of the
// host's own, "Program", whose steps are the presets in the order the plug-in lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/plugin.h"

namespace cli {

class ProgramSelector {
 public:
  ProgramSelector(uint32_t id, std::vector<std::string> names)
      : id_(id), names_(std::move(names)) {}

  // None when there are no presets.
  std::optional<hostkit::ParamInfo> Info() const;
  bool Is(uint32_t id) const { return !names_.empty() && id == id_; }

  size_t Index(double normalized) const;
  double Normalized(size_t index) const;
  // A plain value is the program's index.
  double PlainToNormalized(double plain) const;
  const std::string& Name(size_t index) const { return names_[index]; }
  // A preset's name, any case.
  std::optional<double> FromText(std::string_view text) const;

  // The programs command's line about the parameter, when there is one.
  void Print(size_t current) const;

 private:
  size_t Last() const { return names_.size() - 1; }

  uint32_t id_;
  std::vector<std::string> names_;
};

}  // namespace cli
