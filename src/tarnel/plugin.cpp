#include "tarnel/plugin.h"

#include "tarnel/processor.h"

namespace tarnel {

std::unique_ptr<heddle::Processor> tarnelPlugin::CreateProcessor() {
  return std::make_unique<processor>();
}

heddle::Info tarnelPlugin::GetInfo() {
  return {"audio.quellmark.tarnel", "Tarnel", "1.0.0", "Quellmark", "Fx|Distortion"};
}

}  // namespace tarnel
