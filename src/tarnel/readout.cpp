#include "tarnel/readout.h"

#include <stdexcept>

namespace tarnel {

namespace {

std::shared_ptr<const heddle::param::Parameter> Need(const heddle::param::Registry& r,
                                                     uint32_t id) {
  std::shared_ptr<const heddle::param::Parameter> p = r.Get(id);
  if (!p) throw std::invalid_argument("the amp head needs parameter " + std::to_string(id));
  return p;
}

}  // namespace

Readout::Readout(const heddle::param::Registry& parameters)
    : trim_flags_(Need(parameters, kTrimFlagsId)), sample_rate_(Need(parameters, kSampleRateId)) {
  for (const ControlDefinition& d : kControlDefinitions)
    controls_[Id(d.control)] = Need(parameters, Id(d.control));
}

response::Sounding Readout::Heard() const {
  const double rate = sample_rate_->GetPlain();
  return {plain_.Settings(controls_), static_cast<uint32_t>(trim_flags_->GetPlain()),
          rate == 0 ? 44100 : rate};
}

}  // namespace tarnel
