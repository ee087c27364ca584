// What the amp head shows of an amplifier, read from its parameters alone: a control's plain
// value as the engine takes it, and what the listener hears now. The parameters are the
// instance's where the editor shares it, or copies that follow the host where it does not.
#pragma once

#include <array>
#include <memory>

#include "heddle/param/registry.h"
#include "tarnel/control_table.h"
#include "tarnel/plain_values.h"
#include "tarnel/response/sounding.h"

namespace tarnel {

class Readout {
 public:
  // Throws std::invalid_argument when the registry lacks a control or an output; keeps the
  // parameters it reads.
  explicit Readout(const heddle::param::Registry& parameters);

  double PlainAt(Control c, double normalized) const { return plain_.At(c, normalized); }
  // Reads only atomics: any thread may ask while the audio thread runs. Until the processor
  // has a rate, it reads as 44100 Hz.
  response::Sounding Heard() const;

 private:
  std::array<std::shared_ptr<const heddle::param::Parameter>, kControlCount> controls_;
  std::shared_ptr<const heddle::param::Parameter> trim_flags_, sample_rate_;
  PlainValues plain_;
};

}  // namespace tarnel
