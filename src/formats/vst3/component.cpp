/*
 * Creates the component, hands out its interfaces by id, and turns the host's IComponent calls
 * into calls on a heddle::Instance. Create checks the class id, then builds processor, handler and
 * instance in that order. QueryInterface counts a reference on the component itself whichever
 * facet it returns, and the last Release terminates the instance and deletes the component. The
 * entry functions that reach the component find it with Owner and run inside Contain, which turns
 * a fault into a fixed answer.
 */
#include "formats/vst3/component.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "formats/vst3/buses.h"
#include "formats/vst3/plugin_class.h"
#include "heddle/core/contain.h"

namespace vst3::wrapper {

using heddle::Contain;

IComponent* Component::Create(const char* cid) {
  if (!cid) return nullptr;
  const ServedClass& served = Served();
  // The class id is raw bytes, not text, and may contain zeros, so it is compared over its full
  // length.
  if (std::memcmp(cid, served.id.data(), served.id.size()) != 0) return nullptr;
  std::unique_ptr<heddle::Processor> processor = served.plugin.create();
  if (!processor) return nullptr;
  auto handler = std::make_unique<ComponentHandler>();
  // Taken before the move below, which leaves handler empty. The instance receives ownership; the
  // component keeps only this plain pointer and relies on its shared instance_.
  ComponentHandler* raw_handler = handler.get();
  auto instance = heddle::Instance::Create(std::move(processor), std::move(handler));
  if (!instance) {
    std::fprintf(stderr, "heddle: %s\n", instance.error().Text().c_str());
    return nullptr;
  }
  // With nothrow, running out of memory for the component returns null like the other failures.
  auto* component = new (std::nothrow) Component(std::move(instance.value()), raw_handler);
  return component ? component->component_.Iface() : nullptr;
}

Component::Component(std::shared_ptr<heddle::Instance> instance, ComponentHandler* handler)
    : instance_(std::move(instance)), handler_(handler) {}

// Unit info, MIDI mapping and context requirements depend on the processor, so the same id can
// succeed for one plug-in and fail for another.
tresult Component::QueryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  void* found = nullptr;
  // FUnknown must lead to the same facet every time, because COM hosts compare that pointer to
  // tell whether two interfaces belong to one object.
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
  // Only a successful query adds a reference, which the host gives back with Release.
  AddRef();
  *obj = found;
  return kResultOk;
}

bool Component::MapsMidiControllers() const {
  // A fault answers false, so the mapping is simply not offered.
  return Contain("FUnknown.queryInterface", false,
                 [&] { return instance_->GetProcessor().MapsMidiControllers(); });
}

bool Component::UsesTransport() const {
  // A fault answers true, the cautious side: the facet that declares no transport needs is then
  // withheld.
  return Contain("FUnknown.queryInterface", true,
                 [&] { return instance_->GetProcessor().UsesTransport(); });
}

uint32_t Component::Release() {
  // fetch_sub returns the count before the subtraction, so 1 gives 0 here, and only one caller can
  // see that 0.
  const int32_t left = refs_.fetch_sub(1) - 1;
  if (left == 0) {
    Contain("FUnknown.release", [&] { FinalRelease(); });
    // Stands outside Contain so that the component is freed even when FinalRelease faults.
    delete this;
  }
  return static_cast<uint32_t>(left);
}

void Component::FinalRelease() {
  // A local guard whose destructor drops the handler on a normal return and also while an
  // exception unwinds from Terminate.
  struct HandlerRelease {
    ComponentHandler& handler;
    ~HandlerRelease() { handler.Drop(); }
  } release_on_every_path{*handler_};
  process_faults_.Report();
  // Runs even if the host already called IComponent.terminate. Release returns only a count, so an
  // error can go nowhere but to stderr.
  if (heddle::Error err = Terminate())
    std::fprintf(stderr, "heddle: terminate component on final release: %s\n", err.Text().c_str());
}

// Shared by the host's terminate call and the final release, so the observer hears of both.
heddle::Error Component::Terminate() {
  Observe("IComponent.terminate");
  return instance_->Terminate();
}

namespace {

using ComponentFacet = Facet<IComponent, Component>;

// The host context in the second argument is ignored.
tresult Initialize(IComponent* self, FUnknown*) {
  // A host must not go on with an instance whose initialize faulted.
  return Contain("IComponent.initialize", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.initialize");
    return ResultOf(c.GetInstance().Initialize());
  });
}

tresult Terminate(IComponent* self) {
  return Contain("IComponent.terminate", kResultFalse,
                 [&] { return ResultOf(Owner(self).Terminate()); });
}

// The component is its own controller.
tresult GetControllerClassId(IComponent*, uint8_t*) {
  return kNotImplemented;
}

// Every mode is accepted and only reported to the observer.
tresult SetIoMode(IComponent* self, int32_t mode) {
  return Contain("IComponent.setIoMode", kResultFalse, [&] {
    Owner(self).Observe("IComponent.setIoMode", mode);
    return kResultOk;
  });
}

int32_t GetBusCount(IComponent* self, int32_t type, int32_t dir) {
  return Contain("IComponent.getBusCount", 0, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.getBusCount", type, dir);
    return BusCount(c.GetInstance().DeclaredBuses(), type, dir);
  });
}

tresult GetBusInfo(IComponent* self, int32_t type, int32_t dir, int32_t index, BusInfo* bus) {
  return Contain("IComponent.getBusInfo", kResultFalse, [&] {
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
  return Contain("IComponent.activateBus", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.activateBus", type, dir, index, state ? 1.0 : 0.0);
    // Activation works on Buses(), while the queries above read DeclaredBuses(). If Buses() is
    // null, SetBusActive fails with a not-found error.
    return ResultOf(SetBusActive(c.GetInstance().Buses(), type, dir, index, state != 0));
  });
}

tresult SetActive(IComponent* self, TBool state) {
  return Contain("IComponent.setActive", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.setActive", state != 0);
    return ResultOf(c.GetInstance().SetActive(state != 0));
  });
}

tresult SetState(IComponent* self, IBStream* stream) {
  return Contain("IComponent.setState", kResultFalse,
                 [&] { return Owner(self).SetState(stream, "IComponent.setState"); });
}

tresult GetState(IComponent* self, IBStream* stream) {
  return Contain("IComponent.getState", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IComponent.getState");
    return c.GetState(stream);
  });
}

}  // namespace

// The order of the 14 slots is fixed by the binary interface. Terminate, SetState and GetState are
// the free functions above, not the Component members of the same names.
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
