// The LV2 edition's plug-in library: its one export serves the amplifier without its editor,
// and the monitors read the processor's trim flags and sample rate.
#include <lv2/core/lv2.h>

#include <string>

#include "bundle/lv2/edition.h"
#include "formats/lv2/plugin_class.h"
#include "tarnel/identity.h"
#include "tarnel/plugin.h"
#include "tarnel/processor.h"

namespace {

void ReadMonitors(const heddle::Processor& processor, std::span<float> values) {
  const auto& amp = static_cast<const tarnel::AmpProcessor&>(processor);
  values[tarnel::lv2edition::kTrimFlagsMonitor] = static_cast<float>(amp.Flags());
  values[tarnel::lv2edition::kSampleRateMonitor] = static_cast<float>(amp.SampleRate());
}

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const std::string kUri(tarnel::kIdentity.plugin_uri);
  static tarnel::TarnelPlugin plugin;
  static const lv2::wrapper::PluginClass kAmp =
      lv2::wrapper::Describe(kUri.c_str(), plugin, tarnel::lv2edition::kMonitors, ReadMonitors);
  return index == 0 ? &kAmp.descriptor : nullptr;
}
