// Factory and component lifecycle entry points.
#include "heddle/plugin/wrapper.h"

#include <cstdio>
#include <cstring>

#include "heddle/plugin/factory.h"
#include "heddle/plugin/text.h"
#include "heddle/programs/factory_programs.h"

using namespace vst3;

namespace heddle {

// Each output is optional. A string field is filled to its full size, so the caller's buffers must
// hold 64, 256 and 128 bytes.
void BridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags) {
  ContainVoid("bridgeGetFactoryInfo", [&] {
    const FactoryInfo& info = GlobalFactoryInfo();
    if (vendor) CopyStringToChar8(vendor, 64, info.vendor);
    if (url) CopyStringToChar8(url, 256, info.url);
    if (email) CopyStringToChar8(email, 128, info.email);
    if (flags) *flags = kFactoryUnicode;
  });
}

int32_t BridgeCountClasses() {
  return Contain("bridgeCountClasses", 0, [] {
    const auto* classes = FactoryClasses();
    return classes ? static_cast<int32_t>(classes->size()) : 0;
  });
}

tresult BridgeGetClassInfo(int32_t index, uint8_t* cid, int32_t* cardinality, char* category,
                           char* name) {
  return Contain("bridgeGetClassInfo", kResultFalse, [&] {
    const auto* classes = FactoryClasses();
    // The sign test comes before the cast; with two classes, indexes 0 and 1 pass.
    if (!classes || index < 0 || static_cast<size_t>(index) >= classes->size()) return kResultFalse;
    const FactoryClass& c = (*classes)[index];
    if (cid) std::memcpy(cid, c.cid.data(), 16);
    if (cardinality) *cardinality = kManyInstances;
    if (category) CopyStringToChar8(category, 32, "Audio Module Class");
    if (name) CopyStringToChar8(name, 64, c.name);
    return kResultOk;
  });
}

// Builds processor, component and wrapper in that order, each owned by a unique_ptr until the end,
// so an early return frees what was built. The result is the interface-layer object, or null on
// failure.
void* BridgeCreateInstance(const char* cid) {
  return Contain("bridgeCreateInstance", static_cast<void*>(nullptr), [&]() -> void* {
    const auto* classes = FactoryClasses();
    if (!cid || !classes) return nullptr;
    ClassID wanted;
    // The class id is 16 raw bytes, not a terminated string.
    std::memcpy(wanted.data(), cid, 16);
    const FactoryClass* found = nullptr;
    for (const FactoryClass& c : *classes)
      if (c.cid == wanted) {
        found = &c;
        break;
      }
    if (!found) return nullptr;
    std::unique_ptr<Processor> processor = found->plugin->CreateProcessor();
    if (!processor) return nullptr;
    auto component = std::make_unique<ComponentImpl>(std::move(processor));
    // Only processors that implement the provider interface get a program list; failing to build
    // it fails the whole creation.
    if (auto* provider = dynamic_cast<FactoryProgramProvider*>(component->processor.get())) {
      auto programs =
          programs::NewFactoryPrograms(*provider, component->processor->GetParameters());
      if (!programs) {
        std::fprintf(stderr, "heddle: %s\n", programs.error().Text().c_str());
        return nullptr;
      }
      component->programs = std::move(programs.value());
    }
    auto wrapper = std::make_unique<componentWrapper>(std::move(component));
    if (auto* latency = dynamic_cast<LatencyChangeProcessor*>(wrapper->component->processor.get()))
      latency->SetLatencyChangeNotifier(LatencyChangeNotifier(*wrapper));
    wrapper->component->wrapper = wrapper.get();
    // The object is created from the id, so registration has to come first and is undone if
    // creation fails.
    uint64_t id = RegisterComponent(wrapper.get());
    void* object = CreateComponent(id);
    if (!object) {
      UnregisterComponent(id);
      return nullptr;
    }
    wrapper->handle = object;
    // From now on the wrapper is reached through its registry entry; BridgeReleaseComponent takes
    // ownership back.
    wrapper.release();
    return object;
  });
}

void BridgeReleaseComponent(Handle h) {
  ContainVoid("bridgeReleaseComponent", [&] {
    if (h == 0) return;
    // Unregistering comes first, so lookups during teardown no longer find the component and a
    // repeated release ends at the null test.
    std::unique_ptr<componentWrapper> w(UnregisterComponent(h));
    if (!w) return;
    // Declared after w and therefore destroyed before it: the handler is released while the
    // wrapper still exists, also when Terminate throws.
    struct HandlerRelease {
      componentWrapper& w;
      ~HandlerRelease() { ReleaseComponentHandler(w); }
    } release_on_every_path{*w};
    // A failed Terminate is only logged; the wrapper is destroyed all the same.
    if (Error err = w->component->Terminate())
      std::fprintf(stderr, "heddle: terminate component on final release: %s\n",
                   err.Text().c_str());
  });
}

tresult BridgeComponentInitialize(Handle h, FUnknown* context) {
  return WithComponent("bridgeComponentInitialize", h, kResultFalse, kResultOk,
                       [&](ComponentImpl& c) { return ResultOf(c.Initialize(context)); });
}

tresult BridgeComponentTerminate(Handle h) {
  // Unlike the final release, this reports a Terminate error to the host and leaves the handle
  // registered.
  return WithComponent("bridgeComponentTerminate", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) { return ResultOf(c.Terminate()); });
}

tresult BridgeComponentSetIoMode(Handle h, int32_t mode) {
  return WithComponent("bridgeComponentSetIoMode", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) { return ResultOf(c.SetIOMode(mode)); });
}

}  // namespace heddle
