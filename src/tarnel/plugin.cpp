#include "tarnel/plugin.h"

#include "tarnel/identity.h"
#include "tarnel/processor.h"

namespace tarnel {

std::unique_ptr<heddle::Processor> TarnelPlugin::CreateProcessor() {
  return std::make_unique<AmpProcessor>();
}

heddle::Info TarnelPlugin::GetInfo() {
  return {std::string(kIdentity.class_identifier), std::string(kIdentity.name),
          std::string(kIdentity.version), std::string(kIdentity.vendor),
          std::string(kIdentity.category)};
}

}  // namespace tarnel
