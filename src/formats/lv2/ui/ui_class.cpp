// The UI descriptor's callbacks: each contains faults under its own entry point's name and
// answers a defined value.
#include "formats/lv2/ui/ui_class.h"

#include <string_view>

#include "formats/lv2/ui/ui_instance.h"
#include "heddle/core/contain.h"

namespace lv2::wrapper {

using heddle::Contain;

namespace {

LV2UI_Handle Instantiate(const LV2UI_Descriptor* descriptor, const char*, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  return Contain("lv2uiInstantiate", LV2UI_Handle{nullptr}, [&]() -> LV2UI_Handle {
    // Works only for a descriptor inside a UiClass, as DescribeUi makes it: plugin and editor are
    // read from behind it.
    const auto& cls = *reinterpret_cast<const UiClass*>(descriptor);
    // Ownership passes to the host as the handle, and Cleanup deletes it; a failed Create gives
    // null.
    return UiInstance::Create(cls, write, controller, widget, features).release();
  });
}

void Cleanup(LV2UI_Handle handle) {
  // Deleting a null handle does nothing.
  Contain("lv2uiCleanup", [&] { delete static_cast<UiInstance*>(handle); });
}

void PortEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
  Contain("lv2uiPortEvent", [&] {
    if (handle) static_cast<UiInstance*>(handle)->PortEvent(port, size, format, buffer);
  });
}

int Idle(LV2UI_Handle handle) {
  // LV2 takes a nonzero answer as a closed editor, so a fault or a null handle also ends the idle
  // calls.
  return Contain("lv2uiIdle", 1,
                 [&] { return handle ? static_cast<UiInstance*>(handle)->Idle() : 1; });
}

const LV2UI_Idle_Interface kIdleInterface = {Idle};

const void* ExtensionData(const char* uri) {
  // Compared as text, since the host's pointer may differ from the macro's even for the same URI.
  return uri && std::string_view(uri) == LV2_UI__idleInterface ? &kIdleInterface : nullptr;
}

}  // namespace

UiClass DescribeUi(const char* uri, const heddle::PluginClass& plugin,
                   heddle::EditorFactory editor) {
  return {{uri, Instantiate, Cleanup, PortEvent, ExtensionData}, &plugin, editor};
}

}  // namespace lv2::wrapper
