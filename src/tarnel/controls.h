// The amplifier's eight controls and two outputs as framework parameters: host texts and
// parsers.
#pragma once

#include <memory>
#include <string>

#include "heddle/param/parameter.h"
#include "tarnel/control_table.h"

namespace tarnel {

// A plain value as the host reads it: float32, at most four significant digits.
std::string FormatPlain(double plain);

// Builds the parameter of control c at its default value.
std::shared_ptr<heddle::param::Parameter> MakeControl(Control c);

// The output parameters, at what an instance that runs shows before anything moved: the model
// latch (every rate but 44100 Hz sets it) and no rate yet.
std::shared_ptr<heddle::param::Parameter> MakeTrimFlagsOutput();
std::shared_ptr<heddle::param::Parameter> MakeSampleRateOutput();

}  // namespace tarnel
