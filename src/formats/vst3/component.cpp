#include "formats/vst3/component.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "formats/vst3/buses.h"
#include "heddle/core/contain.h"
#include "heddle/plugin/factory.h"

namespace vst3::wrapper {

using heddle::Contain;

IComponent* Component::Create(const char* cid) {
  const auto* classes = heddle::FactoryClasses();
  if (!cid || !classes) return nullptr;
  heddle::ClassID wanted;
  std::memcpy(wanted.data(), cid, wanted.size());
  const heddle::FactoryClass* found = nullptr;
  for (const heddle::FactoryClass& c : *classes)
    if (c.cid == wanted) {
      found = &c;
      break;
    }
  if (!found) return nullptr;
  std::unique_ptr<heddle::Processor> processor = found->plugin->CreateProcessor();
  if (!processor) return nullptr;
  auto handler = std::make_unique<ComponentHandler>();
  ComponentHandler* raw_handler = handler.get();
  auto instance = heddle::Instance::Create(std::move(processor), std::move(handler));
  if (!instance) {
    std::fprintf(stderr, "heddle: %s\n", instance.error().Text().c_str());
    return nullptr;
  }
  auto* component = new (std::nothrow) Component(std::move(instance.value()), raw_handler);
  return component ? component->component_.Iface() : nullptr;
}

Component::Component(std::shared_ptr<heddle::Instance> instance, ComponentHandler* handler)
    : instance_(std::move(instance)), handler_(handler) {}

tresult Component::QueryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  void* found = nullptr;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginBase_iid) || sameIID(iid, IComponent_iid))
    found = &component_;
  else if (sameIID(iid, IAudioProcessor_iid))
    found = &audio_;
  else if (sameIID(iid, IEditController_iid))
    found = &controller_;
  else if (sameIID(iid, IUnitInfo_iid) && instance_->Programs())
    found = &unit_info_;
  else if (sameIID(iid, IMidiMapping_iid) && MapsMidiControllers())
    found = &midi_mapping_;
  else if (sameIID(iid, IProcessContextRequirements_iid) && !UsesTransport())
    found = &context_needs_;
  if (!found) {
    *obj = nullptr;
    return kNoInterface;
  }
  AddRef();
  *obj = found;
  return kResultOk;
}

bool Component::MapsMidiControllers() const {
  return Contain("bridgeHasMIDIControllerMapping", false,
                 [&] { return instance_->GetProcessor().MapsMidiControllers(); });
}

bool Component::UsesTransport() const {
  return Contain("bridgeUsesTransport", true,
                 [&] { return instance_->GetProcessor().UsesTransport(); });
}

uint32_t Component::Release() {
  const int32_t left = refs_.fetch_sub(1) - 1;
  if (left == 0) {
    Contain("bridgeReleaseComponent", [&] { FinalRelease(); });
    delete this;
  }
  return static_cast<uint32_t>(left);
}

void Component::FinalRelease() {
  struct HandlerRelease {
    ComponentHandler& handler;
    ~HandlerRelease() { handler.Drop(); }
  } release_on_every_path{*handler_};
  process_faults_.Report();
  if (heddle::Error err = Terminate())
    std::fprintf(stderr, "heddle: terminate component on final release: %s\n", err.Text().c_str());
}

heddle::Error Component::Terminate() {
  Observe("IComponent.terminate");
  return instance_->Terminate();
}

namespace {

using ComponentFacet = Facet<IComponent, Component>;

tresult Initialize(IComponent* self, FUnknown*) {
  // A host must not go on with an instance whose initialize faulted.
  return Contain("bridgeComponentInitialize", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.initialize");
    return ResultOf(c.GetInstance().Initialize());
  });
}

tresult Terminate(IComponent* self) {
  return Contain("bridgeComponentTerminate", kResultFalse,
                 [&] { return ResultOf(Owner(self).Terminate()); });
}

// The component is its own controller.
tresult GetControllerClassId(IComponent*, uint8_t*) {
  return kNotImplemented;
}

tresult SetIoMode(IComponent* self, int32_t mode) {
  return Contain("bridgeComponentSetIoMode", kResultFalse, [&] {
    Owner(self).Observe("IComponent.setIoMode", mode);
    return kResultOk;
  });
}

int32_t GetBusCount(IComponent* self, int32_t type, int32_t dir) {
  return Contain("bridgeComponentGetBusCount", 0, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.getBusCount", type, dir);
    const heddle::bus::Configuration* buses = c.GetInstance().DeclaredBuses();
    return buses ? buses->GetBusCount(type, dir) : 0;
  });
}

tresult GetBusInfo(IComponent* self, int32_t type, int32_t dir, int32_t index, BusInfo* bus) {
  return Contain("bridgeComponentGetBusInfo", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.getBusInfo", type, dir, index);
    if (!bus) return kResultFalse;
    return FillBusInfo(c.GetInstance().DeclaredBuses(), type, dir, index, *bus) ? kResultOk
                                                                                : kResultFalse;
  });
}

tresult GetRoutingInfo(IComponent*, RoutingInfo*, RoutingInfo*) {
  return kNotImplemented;
}

tresult ActivateBus(IComponent* self, int32_t type, int32_t dir, int32_t index, TBool state) {
  return Contain("bridgeComponentActivateBus", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.activateBus", type, dir, index, state ? 1.0 : 0.0);
    heddle::bus::Configuration* buses = c.GetInstance().Buses();
    return buses ? ResultOf(buses->SetBusActive(type, dir, index, state != 0)) : kResultFalse;
  });
}

tresult SetActive(IComponent* self, TBool state) {
  return Contain("bridgeComponentSetActive", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.setActive", state != 0);
    return ResultOf(c.GetInstance().SetActive(state != 0));
  });
}

tresult SetState(IComponent* self, IBStream* stream) {
  return Contain("bridgeComponentSetState", kResultFalse,
                 [&] { return Owner(self).SetState(stream, "IComponent.setState"); });
}

tresult GetState(IComponent* self, IBStream* stream) {
  return Contain("bridgeComponentGetState", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.getState");
    return c.GetState(stream);
  });
}

}  // namespace

const IComponentVtbl kComponentVtbl = {
    ComponentFacet::QueryInterface,
    ComponentFacet::AddRef,
    ComponentFacet::Release,
    Initialize,
    Terminate,
    GetControllerClassId,
    SetIoMode,
    GetBusCount,
    GetBusInfo,
    GetRoutingInfo,
    ActivateBus,
    SetActive,
    SetState,
    GetState,
};

}  // namespace vst3::wrapper
