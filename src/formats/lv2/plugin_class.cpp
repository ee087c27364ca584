// The descriptor's callbacks: each contains faults under its own entry point's name and
// answers a defined value.
#include "formats/lv2/plugin_class.h"

#include <lv2/state/state.h>

#include "formats/lv2/plugin_instance.h"
#include "heddle/core/contain.h"

namespace lv2::wrapper {

using heddle::Contain;

namespace {

// A null handle, which no host should pass, does nothing.
template <typename F>
void With(const char* entry_point, LV2_Handle handle, F&& body) {
  Contain(entry_point, [&] {
    if (handle) body(*static_cast<PluginInstance*>(handle));
  });
}

template <typename R, typename F>
R With(const char* entry_point, LV2_Handle handle, R fault_value, F&& body) {
  // The fault value answers both a null handle and a fault inside body, so a host cannot tell the
  // two apart; its type also sets the return type.
  return Contain(entry_point, fault_value, [&] {
    return handle ? body(*static_cast<PluginInstance*>(handle)) : fault_value;
  });
}

LV2_Handle Instantiate(const LV2_Descriptor* descriptor, double sample_rate, const char*,
                       const LV2_Feature* const* features) {
  return Contain("lv2Instantiate", LV2_Handle{nullptr}, [&]() -> LV2_Handle {
    // The host hands back the address of the descriptor, which is the first member of PluginClass,
    // so the same address is read as the whole class. The descriptor has to stay first, and the
    // host must be given the one inside a PluginClass, not a copy.
    const auto& cls = *reinterpret_cast<const PluginClass*>(descriptor);
    // From here the host owns the instance, until Cleanup deletes it.
    return PluginInstance::Create(cls, sample_rate, features).release();
  });
}

void ConnectPort(LV2_Handle handle, uint32_t port, void* data) {
  With("lv2ConnectPort", handle, [&](PluginInstance& p) { p.Connect(port, data); });
}

void Activate(LV2_Handle handle) {
  With("lv2Activate", handle, [](PluginInstance& p) { p.Activate(); });
}

void Run(LV2_Handle handle, uint32_t sample_count) {
  With("lv2Run", handle, [&](PluginInstance& p) { p.Run(sample_count); });
}

void Deactivate(LV2_Handle handle) {
  With("lv2Deactivate", handle, [](PluginInstance& p) { p.Deactivate(); });
}

void Cleanup(LV2_Handle handle) {
  With("lv2Cleanup", handle, [](PluginInstance& p) { delete &p; });
}

LV2_State_Status SaveState(LV2_Handle handle, LV2_State_Store_Function store,
                           LV2_State_Handle state, uint32_t, const LV2_Feature* const*) {
  return With("lv2StateSave", handle, LV2_STATE_ERR_UNKNOWN,
              [&](PluginInstance& p) { return p.Save(store, state); });
}

LV2_State_Status RestoreState(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                              LV2_State_Handle state, uint32_t, const LV2_Feature* const*) {
  return With("lv2StateRestore", handle, LV2_STATE_ERR_UNKNOWN,
              [&](PluginInstance& p) { return p.Restore(retrieve, state); });
}

const LV2_State_Interface kStateInterface = {SaveState, RestoreState};

const void* ExtensionData(const char* uri) {
  // A null uri is sorted out first, as a string_view cannot be built from one; the comparison is
  // by text, not by address.
  return uri && std::string_view(uri) == LV2_STATE__interface ? &kStateInterface : nullptr;
}

}  // namespace

// Both uri and plugin are kept as pointers, so they must outlive the class that is returned;
// lv2_descriptor keeps its URI in a static string for this.
PluginClass Describe(const char* uri, const heddle::PluginClass& plugin) {
  return {{uri, Instantiate, ConnectPort, Activate, Run, Deactivate, Cleanup, ExtensionData},
          &plugin};
}

std::string_view MissingField(const heddle::Description& d, bool with_editor) {
  // The fields are checked in a fixed order and the first one lacking is named, so a description
  // with the common fields but neither lv2.uri nor lv2.plugin_class reports lv2.uri.
  if (const std::string_view common = heddle::MissingCommonField(d); !common.empty()) return common;
  if (d.lv2.uri.empty()) return "lv2.uri";
  if (d.lv2.plugin_class.empty()) return "lv2.plugin_class";
  if (with_editor && d.lv2.ui_uri.empty()) return "lv2.ui_uri";
  return "";
}

std::string StateKey(const char* plugin_uri) {
  return std::string(plugin_uri) + "#state";
}

}  // namespace lv2::wrapper
