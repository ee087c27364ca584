/*
 * Spreads the presets evenly over [0, 1] and converts between index, name and normalized value.
 * With five names, Normalized(2) is 0.5 and Index(0.5) is 2 again. Apart from Info, FromText and
 * Print, the methods here need at least one name, because Last() subtracts one from the size.
 */
#include "cli/program_selector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cli {

std::optional<hostkit::ParamInfo> ProgramSelector::Info() const {
  if (names_.empty()) return std::nullopt;
  hostkit::ParamInfo p;
  p.id = id_;
  p.title = p.short_title = "Program";
  p.step_count = int32_t(Last());
  p.flags = vst3::kIsList | vst3::kIsProgramChange;
  return p;
}

size_t ProgramSelector::Index(double normalized) const {
  return size_t(std::lround(std::clamp(normalized, 0.0, 1.0) * double(Last())));
}

double ProgramSelector::Normalized(size_t index) const {
  return Last() ? double(index) / double(Last()) : 0.0;
}

double ProgramSelector::PlainToNormalized(double plain) const {
  // The cast drops the fraction, so plain 2.7 selects program 2, whereas Index rounds.
  return Normalized(size_t(std::clamp(plain, 0.0, double(Last()))));
}

std::optional<double> ProgramSelector::FromText(std::string_view text) const {
  // When two presets share a name, the first one is found.
  for (size_t i = 0; i < names_.size(); ++i)
    if (hostkit::SameTitle(names_[i], text)) return Normalized(i);
  return std::nullopt;
}

void ProgramSelector::Print(size_t current) const {
  if (!names_.empty())
    std::printf("program-change parameter %u \"Program\" (the host's), current %s\n", id_,
                names_[current].c_str());
}

}  // namespace cli
