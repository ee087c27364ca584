// The component object's tables; each routine forwards to one framework entry point.
#include "bridge/component_object.h"

#include <cstring>
#include <new>

#include "heddle/plugin/bridge_api.h"

using namespace vst3;
using heddle::Handle;

namespace bridge {

namespace {

// The cast holds because the call table pointer is the first member of ComponentObject, so the
// object and its IComponent share one address.
ComponentObject* Object(IComponent* c) {
  return reinterpret_cast<ComponentObject*>(c);
}
// An interface pointer held by the host is the address of a facet inside the object. Each Facet is
// a table pointer followed by the owner pointer, whatever the table's type, so reading it as
// Facet<void> finds the owner at the same place. Moving or adding a member ahead of owner has to
// be done for the whole template.
template <typename I>
ComponentObject* Owner(I* facet) {
  return reinterpret_cast<Facet<void>*>(facet)->owner;
}
template <typename I>
Handle HandleOf(I* facet) {
  return Owner(facet)->handle;
}

// The one place that decides which interfaces the object offers; the facets' queries end up here
// as well, so the answer is the same whichever interface the host asks through.
tresult ComponentQueryInterface(IComponent* c, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  ComponentObject* o = Object(c);
  void* found = nullptr;
  // FUnknown resolves to the object itself and never to a facet, which gives the host one stable
  // pointer to compare for identity. Unit info and MIDI mapping are offered only when the instance
  // has program lists or a controller mapping, so a host that gets no interface knows to skip the
  // feature.
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginBase_iid) || sameIID(iid, IComponent_iid))
    found = o;
  else if (sameIID(iid, IAudioProcessor_iid))
    found = &o->audio;
  else if (sameIID(iid, IEditController_iid))
    found = &o->controller;
  else if (sameIID(iid, IUnitInfo_iid) && heddle::BridgeFactoryProgramListCount(o->handle) != 0)
    found = &o->unit_info;
  else if (sameIID(iid, IMidiMapping_iid) && heddle::BridgeHasMidiControllerMapping(o->handle) != 0)
    found = &o->midi_mapping;
  if (!found) {
    *obj = nullptr;
    return kNoInterface;
  }
  // The reference is counted on the object, even when the pointer handed out is a facet, and the
  // caller has to release it.
  o->ref_count.fetch_add(1);
  *obj = found;
  return kResultOk;
}

uint32_t ComponentAddRef(IComponent* c) {
  return Object(c)->ref_count.fetch_add(1) + 1;
}

// fetch_sub returns the count before the subtraction, so just one caller sees it reach 0. The
// framework's instance is released first, while the object that holds its handle still exists; the
// facets are members and go with the delete.
uint32_t ComponentRelease(IComponent* c) {
  ComponentObject* o = Object(c);
  int32_t left = o->ref_count.fetch_sub(1) - 1;
  if (left == 0) {
    heddle::BridgeReleaseComponent(o->handle);
    delete o;
  }
  return static_cast<uint32_t>(left);
}

tresult ComponentInitialize(IComponent* c, FUnknown* context) {
  return heddle::BridgeComponentInitialize(Object(c)->handle, context);
}
tresult ComponentTerminate(IComponent* c) {
  return heddle::BridgeComponentTerminate(Object(c)->handle);
}
// The controller is a facet of this same object, reached through queryInterface, so there is no
// separate class to name.
tresult ComponentGetControllerClassId(IComponent*, uint8_t*) {
  return kNotImplemented;
}
tresult ComponentSetIoMode(IComponent* c, int32_t mode) {
  return heddle::BridgeComponentSetIoMode(Object(c)->handle, mode);
}
int32_t ComponentGetBusCount(IComponent* c, int32_t type, int32_t dir) {
  return heddle::BridgeComponentGetBusCount(Object(c)->handle, type, dir);
}
tresult ComponentGetBusInfo(IComponent* c, int32_t type, int32_t dir, int32_t index, BusInfo* bus) {
  return heddle::BridgeComponentGetBusInfo(Object(c)->handle, type, dir, index, bus);
}
tresult ComponentGetRoutingInfo(IComponent*, RoutingInfo*, RoutingInfo*) {
  return kNotImplemented;
}
// TBool is an integer type; comparing with 0 makes every nonzero value count as true.
tresult ComponentActivateBus(IComponent* c, int32_t type, int32_t dir, int32_t index, TBool state) {
  return heddle::BridgeComponentActivateBus(Object(c)->handle, type, dir, index, state != 0);
}
tresult ComponentSetActive(IComponent* c, TBool state) {
  return heddle::BridgeComponentSetActive(Object(c)->handle, state != 0);
}
tresult ComponentSetState(IComponent* c, IBStream* stream) {
  return heddle::BridgeComponentSetState(Object(c)->handle, stream);
}
tresult ComponentGetState(IComponent* c, IBStream* stream) {
  return heddle::BridgeComponentGetState(Object(c)->handle, stream);
}

// The entries are positional and must follow the member order of IComponentVtbl. The compiler
// catches a swap only when the signatures differ: ComponentSetState and ComponentGetState have the
// same one and would trade places silently.
constexpr IComponentVtbl kComponentVtbl = {
    ComponentQueryInterface, ComponentAddRef,      ComponentRelease,
    ComponentInitialize,     ComponentTerminate,   ComponentGetControllerClassId,
    ComponentSetIoMode,      ComponentGetBusCount, ComponentGetBusInfo,
    ComponentGetRoutingInfo, ComponentActivateBus, ComponentSetActive,
    ComponentSetState,       ComponentGetState,
};

// Facets share the object's identity and reference count.
template <typename I>
tresult FacetQueryInterface(I* f, const uint8_t* iid, void** obj) {
  // Going through the owner makes a facet's query for FUnknown return the component's address
  // rather than the facet's own.
  return ComponentQueryInterface(reinterpret_cast<IComponent*>(Owner(f)), iid, obj);
}
template <typename I>
uint32_t FacetAddRef(I* f) {
  return ComponentAddRef(reinterpret_cast<IComponent*>(Owner(f)));
}
template <typename I>
uint32_t FacetRelease(I* f) {
  // May delete the whole object, including the facet f points to, so nothing may touch f
  // afterwards.
  return ComponentRelease(reinterpret_cast<IComponent*>(Owner(f)));
}

tresult AudioSetBusArrangements(IAudioProcessor* a, SpeakerArrangement* inputs, int32_t num_ins,
                                SpeakerArrangement* outputs, int32_t num_outs) {
  return heddle::BridgeAudioSetBusArrangements(HandleOf(a), inputs, num_ins, outputs, num_outs);
}
tresult AudioGetBusArrangement(IAudioProcessor* a, int32_t dir, int32_t index,
                               SpeakerArrangement* arr) {
  return heddle::BridgeAudioGetBusArrangement(HandleOf(a), dir, index, arr);
}
tresult AudioCanProcessSampleSize(IAudioProcessor* a, int32_t size) {
  return heddle::BridgeAudioCanProcessSampleSize(HandleOf(a), size);
}
uint32_t AudioGetLatencySamples(IAudioProcessor* a) {
  return heddle::BridgeAudioGetLatencySamples(HandleOf(a));
}
tresult AudioSetupProcessing(IAudioProcessor* a, ProcessSetup* setup) {
  return heddle::BridgeAudioSetupProcessing(HandleOf(a), setup);
}
tresult AudioSetProcessing(IAudioProcessor* a, TBool state) {
  return heddle::BridgeAudioSetProcessing(HandleOf(a), state != 0);
}
tresult AudioProcess(IAudioProcessor* a, ProcessData* data) {
  return heddle::BridgeAudioProcess(HandleOf(a), data);
}
uint32_t AudioGetTailSamples(IAudioProcessor* a) {
  return heddle::BridgeAudioGetTailSamples(HandleOf(a));
}

// The three facet templates come first because the table begins with queryInterface, addRef and
// release. AudioGetLatencySamples and AudioGetTailSamples share a signature, so their order is not
// checked by the compiler.
constexpr IAudioProcessorVtbl kAudioVtbl = {
    FacetQueryInterface<IAudioProcessor>,
    FacetAddRef<IAudioProcessor>,
    FacetRelease<IAudioProcessor>,
    AudioSetBusArrangements,
    AudioGetBusArrangement,
    AudioCanProcessSampleSize,
    AudioGetLatencySamples,
    AudioSetupProcessing,
    AudioSetProcessing,
    AudioProcess,
    AudioGetTailSamples,
};

// Component and controller share one handle, and ComponentInitialize and ComponentTerminate are
// what pass its start and end to the framework. The controller's own pair just reports success, so
// a host that calls both sides does not run either step twice.
tresult ControllerInitialize(IEditController*, FUnknown*) {
  return kResultOk;
}
tresult ControllerTerminate(IEditController*) {
  return kResultOk;
}
tresult ControllerSetComponentState(IEditController* e, IBStream* stream) {
  return heddle::BridgeEditControllerSetComponentState(HandleOf(e), stream);
}
tresult ControllerSetState(IEditController* e, IBStream* stream) {
  return heddle::BridgeEditControllerSetState(HandleOf(e), stream);
}
tresult ControllerGetState(IEditController* e, IBStream* stream) {
  return heddle::BridgeEditControllerGetState(HandleOf(e), stream);
}
int32_t ControllerGetParameterCount(IEditController* e) {
  return heddle::BridgeEditControllerGetParameterCount(HandleOf(e));
}
tresult ControllerGetParameterInfo(IEditController* e, int32_t index, ParameterInfo* info) {
  return heddle::BridgeEditControllerGetParameterInfo(HandleOf(e), index, info);
}
tresult ControllerGetParamStringByValue(IEditController* e, ParamID id, ParamValue value,
                                        char16* string) {
  return heddle::BridgeEditControllerGetParamStringByValue(HandleOf(e), id, value, string);
}
tresult ControllerGetParamValueByString(IEditController* e, ParamID id, char16* string,
                                        ParamValue* value) {
  return heddle::BridgeEditControllerGetParamValueByString(HandleOf(e), id, string, value);
}
ParamValue ControllerNormalizedParamToPlain(IEditController* e, ParamID id, ParamValue value) {
  return heddle::BridgeEditControllerNormalizedParamToPlain(HandleOf(e), id, value);
}
ParamValue ControllerPlainParamToNormalized(IEditController* e, ParamID id, ParamValue plain) {
  return heddle::BridgeEditControllerPlainParamToNormalized(HandleOf(e), id, plain);
}
ParamValue ControllerGetParamNormalized(IEditController* e, ParamID id) {
  return heddle::BridgeEditControllerGetParamNormalized(HandleOf(e), id);
}
tresult ControllerSetParamNormalized(IEditController* e, ParamID id, ParamValue value) {
  return heddle::BridgeEditControllerSetParamNormalized(HandleOf(e), id, value);
}
tresult ControllerSetComponentHandler(IEditController* e, IComponentHandler* handler) {
  return heddle::BridgeEditControllerSetComponentHandler(HandleOf(e), handler);
}
// Only the view name "editor" is known; a null or different name gives no view. The view receives
// the facet pointer as well as the handle, and the result may still be null when the instance has
// no view.
IPlugView* ControllerCreateView(IEditController* e, const char* name) {
  if (!name || std::strcmp(name, "editor") != 0) return nullptr;
  return CreatePlugView(e, HandleOf(e));
}

// ControllerNormalizedParamToPlain and ControllerPlainParamToNormalized have the same signature,
// so swapping them here would compile and convert values the wrong way round.
constexpr IEditControllerVtbl kControllerVtbl = {
    FacetQueryInterface<IEditController>,
    FacetAddRef<IEditController>,
    FacetRelease<IEditController>,
    ControllerInitialize,
    ControllerTerminate,
    ControllerSetComponentState,
    ControllerSetState,
    ControllerGetState,
    ControllerGetParameterCount,
    ControllerGetParameterInfo,
    ControllerGetParamStringByValue,
    ControllerGetParamValueByString,
    ControllerNormalizedParamToPlain,
    ControllerPlainParamToNormalized,
    ControllerGetParamNormalized,
    ControllerSetParamNormalized,
    ControllerSetComponentHandler,
    ControllerCreateView,
};

// The output pointer is checked here, before the framework is asked to fill it in.
tresult MidiMappingAssignment(IMidiMapping* m, int32_t bus, int16_t channel, int16_t number,
                              ParamID* id) {
  if (!id) return kInvalidArgument;
  return heddle::BridgeGetMidiControllerAssignment(HandleOf(m), bus, channel, number, id);
}

constexpr IMidiMappingVtbl kMidiMappingVtbl = {
    FacetQueryInterface<IMidiMapping>,
    FacetAddRef<IMidiMapping>,
    FacetRelease<IMidiMapping>,
    MidiMappingAssignment,
};

}  // namespace

}  // namespace bridge

// Out of memory gives null instead of an exception, and h is left untouched. On success the caller
// holds the single first reference.
void* heddle::CreateComponent(Handle h) {
  using namespace bridge;
  auto* o = new (std::nothrow) ComponentObject{};
  if (!o) return nullptr;
  o->vtbl = &kComponentVtbl;
  // The facets store the address of o, so the object must stay where it was allocated and never be
  // copied or moved.
  o->audio = {&kAudioVtbl, o};
  o->controller = {&kControllerVtbl, o};
  o->midi_mapping = {&kMidiMappingVtbl, o};
  // The unit-info facet has its own type and keeps its own copy of the handle, which must match
  // the one stored in the object below.
  InitProgramInfo(&o->unit_info, reinterpret_cast<FUnknown*>(o), h);
  o->ref_count.store(1);
  o->handle = h;
  return o;
}
