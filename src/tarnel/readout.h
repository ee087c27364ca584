// What the amp head shows of an amplifier: a control's plain value as the engine takes it, and
// what the listener hears now. The processor answers for itself; an editor that lives apart
// from the processor answers from what the host tells it.
#pragma once

#include "tarnel/control_table.h"
#include "tarnel/response/sounding.h"

namespace tarnel {

class AmpReadout {
 public:
  virtual ~AmpReadout() = default;
  virtual double PlainAt(Control c, double normalized) const = 0;
  virtual response::Sounding Heard() const = 0;
};

}  // namespace tarnel
