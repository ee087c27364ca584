#include "tarnel/plugin.h"

#include "tarnel/processor.h"

namespace tarnel {

std::unique_ptr<heddle::Processor> TarnelPlugin::CreateProcessor() {
  return std::make_unique<Processor>();
}

heddle::Info TarnelPlugin::GetInfo() {
  return {"audio.quellmark.tarnel", "Tarnel", "1.0.0", "Quellmark", "Fx|Distortion"};
}

}  // namespace tarnel
