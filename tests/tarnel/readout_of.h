// What the amp head reads of a processor, over the processor's own parameters.
#pragma once

#include <memory>

#include "tarnel/processor.h"
#include "tarnel/readout.h"

namespace tarneltest {

inline std::shared_ptr<const tarnel::Readout> ReadoutOf(tarnel::AmpProcessor& p) {
  return std::make_shared<const tarnel::Readout>(*p.GetParameters());
}

}  // namespace tarneltest
