// Plain control values exactly as the engine takes them: single precision, and a control that
// sits at a factory program's value reads back that program's table value unrounded.
#pragma once

#include <array>

#include "tarnel/control_table.h"
#include "tarnel/dsp/amp_values.h"
#include "tarnel/program_table.h"

namespace tarnel {

class PlainValues {
 public:
  // The program values normalized by the controls' own mappings.
  PlainValues();

  double At(Control c, double normalized) const;
  // The plain values of the controls, given in ID order as pointers to their parameters.
  template <typename Controls>
  dsp::Values Settings(const Controls& controls) const {
    dsp::Values v{};
    for (const ControlDefinition& d : kControlDefinitions)
      v[d.control] = At(d.control, controls[Id(d.control)]->GetNormalized());
    return v;
  }
  // The normalized value of control c in factory program p.
  double Preset(int p, Control c) const { return preset_[p][Id(c)]; }

 private:
  std::array<std::array<double, kControlCount>, kProgramCount> preset_{};
};

}  // namespace tarnel
