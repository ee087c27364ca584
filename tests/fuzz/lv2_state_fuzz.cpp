// The LV2 edition's state restore over any bytes, as the plug-in's one chunk property of the
// bundle built in the same tree; a state it takes is saved again.
#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstdlib>
#include <string>

#include "hostkit/lv2_features.h"

namespace {

struct Host {
  // Declared first because log, the feature list and both mapped ids are built from it, and
  // members initialize in declaration order.
  hostkit::lv2::UridMap map;
  hostkit::lv2::Log log{map};
  // LV2 feature lists end with a null pointer.
  const LV2_Feature* features[3] = {map.Feature(), log.Feature(), nullptr};
  const LV2_Descriptor* descriptor = nullptr;
  LV2_Handle instance = nullptr;
  const LV2_State_Interface* state = nullptr;
  uint32_t key = map.Map("https://quellmark.audio/plugins/tarnel#state");
  uint32_t chunk = map.Map(LV2_ATOM__Chunk);

  Host() {
    void* library = dlopen(FUZZ_LV2_BUNDLE "/Tarnel.so", RTLD_NOW | RTLD_LOCAL);
    auto entry = library
                     ? reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"))
                     : nullptr;
    descriptor = entry ? entry(0) : nullptr;
    if (descriptor)
      instance = descriptor->instantiate(descriptor, 48000, FUZZ_LV2_BUNDLE "/", features);
    // A failed load, symbol lookup or descriptor query also ends here, since each leaves instance
    // null.
    if (!instance) std::abort();
    state =
        static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One plug-in instance serves all inputs, so a state taken from one input is still in place when
  // the next arrives.
  static Host host;
  hostkit::lv2::Properties props;
  props[host.key] = {host.chunk, {data, data + size}};
  // The log lives as long as the host, so errors would otherwise pile up from input to input.
  host.log.errors.clear();
  if (host.state->restore(host.instance, hostkit::lv2::RetrieveProperty, &props, 0, nullptr) ==
      LV2_STATE_SUCCESS) {
    // A separate set, so saving does not overwrite the input's properties.
    hostkit::lv2::Properties saved;
    host.state->save(host.instance, hostkit::lv2::StoreProperty, &saved, 0, nullptr);
  }
  return 0;
}
