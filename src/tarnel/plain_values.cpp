#include "tarnel/plain_values.h"

#include <cmath>

#include "tarnel/controls.h"

namespace tarnel {

PlainValues::PlainValues() {
  for (const ControlDefinition& d : kControlDefinitions) {
    const auto control = MakeControl(d.control);
    for (int p = 0; p < kProgramCount; ++p)
      preset_[p][Id(d.control)] = control->Normalize(kPrograms[p][Id(d.control)]);
  }
}

double PlainValues::At(Control c, double normalized) const {
  const uint32_t id = Id(c);
  for (int p = 0; p < kProgramCount; ++p)
    if (normalized == preset_[p][id]) return kPrograms[p][id];
  const ControlDefinition& d = Definition(c);
  double n = static_cast<float>(normalized);
  // The parameter's logarithmic curve, without its clamping.
  if (d.log_factor > 0)
    n = static_cast<float>(std::expm1(std::log1p(d.log_factor) * n) / d.log_factor);
  return static_cast<float>(d.min + (d.max - d.min) * n);
}

}  // namespace tarnel
