// Factory and component lifecycle entry points.
#include "heddle/plugin/wrapper.h"

#include <cstdio>
#include <cstring>

#include "heddle/plugin/factory.h"
#include "heddle/plugin/text.h"
#include "heddle/programs/factory_programs.h"

using namespace vst3;

namespace heddle {

void bridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags) {
  containVoid("bridgeGetFactoryInfo", [&] {
    const FactoryInfo& info = globalFactoryInfo();
    if (vendor) copyStringToChar8(vendor, 64, info.Vendor);
    if (url) copyStringToChar8(url, 256, info.URL);
    if (email) copyStringToChar8(email, 128, info.Email);
    if (flags) *flags = kFactoryUnicode;
  });
}

int32_t bridgeCountClasses() {
  return contain("bridgeCountClasses", 0, [] {
    const auto* classes = factoryClasses();
    return classes ? static_cast<int32_t>(classes->size()) : 0;
  });
}

tresult bridgeGetClassInfo(int32_t index, uint8_t* cid, int32_t* cardinality, char* category,
                           char* name) {
  return contain("bridgeGetClassInfo", kResultFalse, [&] {
    const auto* classes = factoryClasses();
    if (!classes || index < 0 || static_cast<size_t>(index) >= classes->size()) return kResultFalse;
    const factoryClass& c = (*classes)[index];
    if (cid) std::memcpy(cid, c.cid.data(), 16);
    if (cardinality) *cardinality = kManyInstances;
    if (category) copyStringToChar8(category, 32, "Audio Module Class");
    if (name) copyStringToChar8(name, 64, c.name);
    return kResultOk;
  });
}

void* bridgeCreateInstance(const char* cid) {
  return contain("bridgeCreateInstance", static_cast<void*>(nullptr), [&]() -> void* {
    const auto* classes = factoryClasses();
    if (!cid || !classes) return nullptr;
    ClassID wanted;
    std::memcpy(wanted.data(), cid, 16);
    const factoryClass* found = nullptr;
    for (const factoryClass& c : *classes)
      if (c.cid == wanted) {
        found = &c;
        break;
      }
    if (!found) return nullptr;
    std::unique_ptr<Processor> processor = found->plugin->CreateProcessor();
    if (!processor) return nullptr;
    auto component = std::make_unique<componentImpl>(std::move(processor));
    if (auto* provider = dynamic_cast<FactoryProgramProvider*>(component->processor.get())) {
      auto programs =
          programs::newFactoryPrograms(*provider, component->processor->GetParameters());
      if (!programs) {
        std::fprintf(stderr, "heddle: %s\n", programs.error().text().c_str());
        return nullptr;
      }
      component->programs = std::move(programs.value());
    }
    auto wrapper = std::make_unique<componentWrapper>(std::move(component));
    if (auto* latency = dynamic_cast<LatencyChangeProcessor*>(wrapper->component->processor.get()))
      latency->SetLatencyChangeNotifier(latencyChangeNotifier(*wrapper));
    wrapper->component->wrapper = wrapper.get();
    uint64_t id = registerComponent(wrapper.get());
    void* object = createComponent(id);
    if (!object) {
      unregisterComponent(id);
      return nullptr;
    }
    wrapper->handle = object;
    wrapper.release();
    return object;
  });
}

void bridgeReleaseComponent(Handle h) {
  containVoid("bridgeReleaseComponent", [&] {
    if (h == 0) return;
    std::unique_ptr<componentWrapper> w(unregisterComponent(h));
    if (!w) return;
    struct HandlerRelease {
      componentWrapper& w;
      ~HandlerRelease() { releaseComponentHandler(w); }
    } releaseOnEveryPath{*w};
    if (Error err = w->component->Terminate())
      std::fprintf(stderr, "heddle: terminate component on final release: %s\n",
                   err.text().c_str());
  });
}

tresult bridgeComponentInitialize(Handle h, FUnknown* context) {
  return withComponent("bridgeComponentInitialize", h, kResultFalse, kResultOk,
                       [&](componentImpl& c) { return resultOf(c.Initialize(context)); });
}

tresult bridgeComponentTerminate(Handle h) {
  return withComponent("bridgeComponentTerminate", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) { return resultOf(c.Terminate()); });
}

tresult bridgeComponentSetIoMode(Handle h, int32_t mode) {
  return withComponent("bridgeComponentSetIoMode", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) { return resultOf(c.SetIOMode(mode)); });
}

}  // namespace heddle
