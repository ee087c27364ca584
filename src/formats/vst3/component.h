// One plug-in instance as the host sees it: one object that serves IComponent,
// IAudioProcessor, IEditController, IMidiMapping, IUnitInfo and IProcessContextRequirements,
// each through a facet that knows the object, around a format-neutral instance. The tables and
// their slots live in the file of their interface; every slot contains faults under its entry
// point's name.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/vst3/abi.h"
#include "formats/vst3/component_handler.h"
#include "formats/vst3/facet.h"
#include "heddle/core/contain.h"
#include "heddle/plugin/instance.h"

namespace vst3::wrapper {

extern const IComponentVtbl kComponentVtbl;
extern const IAudioProcessorVtbl kAudioProcessorVtbl;
extern const IEditControllerVtbl kEditControllerVtbl;
extern const IMidiMappingVtbl kMidiMappingVtbl;
extern const IUnitInfoVtbl kUnitInfoVtbl;
extern const IProcessContextRequirementsVtbl kProcessContextRequirementsVtbl;

class Component {
 public:
  // A new instance of the class registered under the 16 bytes of cid, holding one
  // reference; null when no class has that ID or it makes no instance.
  static IComponent* Create(const char* cid);

  heddle::Instance& GetInstance() const { return *instance_; }
  std::shared_ptr<heddle::Instance> Shared() const { return instance_; }
  ComponentHandler& Handler() const { return *handler_; }
  // Faults of process: the first is logged, the rest are counted until the final release.
  heddle::RepeatedFaults& ProcessFaults() { return process_faults_; }
  IEditController* Controller() { return controller_.Iface(); }

  // Reports a host call to the processor; the integers not given are 0.
  void Observe(std::string_view method, int64_t a = 0, int64_t b = 0, int64_t c = 0,
               double f = 0) const {
    instance_->GetProcessor().ObserveHostCall({method, {a, b, c}, f});
  }

  tresult QueryInterface(const uint8_t* iid, void** obj);
  uint32_t AddRef() { return static_cast<uint32_t>(refs_.fetch_add(1) + 1); }
  // The last release terminates the instance if needed and drops the host's handler.
  uint32_t Release();

  // "IComponent.terminate" and the instance's Terminate; also at the final release.
  heddle::Error Terminate();
  // The whole state blob to or from a host stream; kResultFalse for a null stream. SetState
  // reports `observed` with the length read, when given.
  tresult GetState(IBStream* stream);
  tresult SetState(IBStream* stream, const char* observed = nullptr);

 private:
  Component(std::shared_ptr<heddle::Instance> instance, ComponentHandler* handler);
  // Whether hosts are offered IMidiMapping, and IProcessContextRequirements.
  bool MapsMidiControllers() const;
  bool UsesTransport() const;
  void FinalRelease();

  Facet<IComponent, Component> component_{&kComponentVtbl, this};
  Facet<IAudioProcessor, Component> audio_{&kAudioProcessorVtbl, this};
  Facet<IEditController, Component> controller_{&kEditControllerVtbl, this};
  Facet<IMidiMapping, Component> midi_mapping_{&kMidiMappingVtbl, this};
  Facet<IUnitInfo, Component> unit_info_{&kUnitInfoVtbl, this};
  Facet<IProcessContextRequirements, Component> context_needs_{&kProcessContextRequirementsVtbl,
                                                               this};
  std::atomic<int32_t> refs_{1};
  heddle::RepeatedFaults process_faults_{"IAudioProcessor.process"};
  std::shared_ptr<heddle::Instance> instance_;
  ComponentHandler* handler_;  // owned by the instance
};

// The object behind any of its facets.
template <typename Interface>
Component& Owner(Interface* self) {
  return Facet<Interface, Component>::Of(self);
}

inline tresult ResultOf(const heddle::Error& err) {
  return err ? kResultFalse : kResultOk;
}

}  // namespace vst3::wrapper
