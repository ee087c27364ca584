// The component object's tables; each routine forwards to one framework entry point.
#include "bridge/component_object.h"

#include <cstring>
#include <new>

#include "heddle/plugin/bridge_api.h"

using namespace vst3;
using heddle::Handle;

namespace bridge {

namespace {

ComponentObject* object(IComponent* c) {
  return reinterpret_cast<ComponentObject*>(c);
}
template <typename I>
ComponentObject* owner(I* facet) {
  return reinterpret_cast<Facet<void>*>(facet)->owner;
}
template <typename I>
Handle handleOf(I* facet) {
  return owner(facet)->handle;
}

tresult component_queryInterface(IComponent* c, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  ComponentObject* o = object(c);
  void* found = nullptr;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginBase_iid) || sameIID(iid, IComponent_iid))
    found = o;
  else if (sameIID(iid, IAudioProcessor_iid))
    found = &o->audio;
  else if (sameIID(iid, IEditController_iid))
    found = &o->controller;
  else if (sameIID(iid, IUnitInfo_iid) && heddle::bridgeFactoryProgramListCount(o->handle) != 0)
    found = &o->unitInfo;
  else if (sameIID(iid, IMidiMapping_iid) && heddle::bridgeHasMIDIControllerMapping(o->handle) != 0)
    found = &o->midiMapping;
  if (!found) {
    *obj = nullptr;
    return kNoInterface;
  }
  o->refCount.fetch_add(1);
  *obj = found;
  return kResultOk;
}

uint32_t component_addRef(IComponent* c) {
  return object(c)->refCount.fetch_add(1) + 1;
}

uint32_t component_release(IComponent* c) {
  ComponentObject* o = object(c);
  int32_t left = o->refCount.fetch_sub(1) - 1;
  if (left == 0) {
    heddle::bridgeReleaseComponent(o->handle);
    delete o;
  }
  return static_cast<uint32_t>(left);
}

tresult component_initialize(IComponent* c, FUnknown* context) {
  return heddle::bridgeComponentInitialize(object(c)->handle, context);
}
tresult component_terminate(IComponent* c) {
  return heddle::bridgeComponentTerminate(object(c)->handle);
}
tresult component_getControllerClassId(IComponent*, uint8_t*) {
  return kNotImplemented;
}
tresult component_setIoMode(IComponent* c, int32_t mode) {
  return heddle::bridgeComponentSetIoMode(object(c)->handle, mode);
}
int32_t component_getBusCount(IComponent* c, int32_t type, int32_t dir) {
  return heddle::bridgeComponentGetBusCount(object(c)->handle, type, dir);
}
tresult component_getBusInfo(IComponent* c, int32_t type, int32_t dir, int32_t index,
                             BusInfo* bus) {
  return heddle::bridgeComponentGetBusInfo(object(c)->handle, type, dir, index, bus);
}
tresult component_getRoutingInfo(IComponent*, RoutingInfo*, RoutingInfo*) {
  return kNotImplemented;
}
tresult component_activateBus(IComponent* c, int32_t type, int32_t dir, int32_t index,
                              TBool state) {
  return heddle::bridgeComponentActivateBus(object(c)->handle, type, dir, index, state != 0);
}
tresult component_setActive(IComponent* c, TBool state) {
  return heddle::bridgeComponentSetActive(object(c)->handle, state != 0);
}
tresult component_setState(IComponent* c, IBStream* stream) {
  return heddle::bridgeComponentSetState(object(c)->handle, stream);
}
tresult component_getState(IComponent* c, IBStream* stream) {
  return heddle::bridgeComponentGetState(object(c)->handle, stream);
}

constexpr IComponentVtbl componentVtbl = {
    component_queryInterface, component_addRef,      component_release,
    component_initialize,     component_terminate,   component_getControllerClassId,
    component_setIoMode,      component_getBusCount, component_getBusInfo,
    component_getRoutingInfo, component_activateBus, component_setActive,
    component_setState,       component_getState,
};

// Facets share the object's identity and reference count.
template <typename I>
tresult facet_queryInterface(I* f, const uint8_t* iid, void** obj) {
  return component_queryInterface(reinterpret_cast<IComponent*>(owner(f)), iid, obj);
}
template <typename I>
uint32_t facet_addRef(I* f) {
  return component_addRef(reinterpret_cast<IComponent*>(owner(f)));
}
template <typename I>
uint32_t facet_release(I* f) {
  return component_release(reinterpret_cast<IComponent*>(owner(f)));
}

tresult audio_setBusArrangements(IAudioProcessor* a, SpeakerArrangement* inputs, int32_t numIns,
                                 SpeakerArrangement* outputs, int32_t numOuts) {
  return heddle::bridgeAudioSetBusArrangements(handleOf(a), inputs, numIns, outputs, numOuts);
}
tresult audio_getBusArrangement(IAudioProcessor* a, int32_t dir, int32_t index,
                                SpeakerArrangement* arr) {
  return heddle::bridgeAudioGetBusArrangement(handleOf(a), dir, index, arr);
}
tresult audio_canProcessSampleSize(IAudioProcessor* a, int32_t size) {
  return heddle::bridgeAudioCanProcessSampleSize(handleOf(a), size);
}
uint32_t audio_getLatencySamples(IAudioProcessor* a) {
  return heddle::bridgeAudioGetLatencySamples(handleOf(a));
}
tresult audio_setupProcessing(IAudioProcessor* a, ProcessSetup* setup) {
  return heddle::bridgeAudioSetupProcessing(handleOf(a), setup);
}
tresult audio_setProcessing(IAudioProcessor* a, TBool state) {
  return heddle::bridgeAudioSetProcessing(handleOf(a), state != 0);
}
tresult audio_process(IAudioProcessor* a, ProcessData* data) {
  return heddle::bridgeAudioProcess(handleOf(a), data);
}
uint32_t audio_getTailSamples(IAudioProcessor* a) {
  return heddle::bridgeAudioGetTailSamples(handleOf(a));
}

constexpr IAudioProcessorVtbl audioVtbl = {
    facet_queryInterface<IAudioProcessor>,
    facet_addRef<IAudioProcessor>,
    facet_release<IAudioProcessor>,
    audio_setBusArrangements,
    audio_getBusArrangement,
    audio_canProcessSampleSize,
    audio_getLatencySamples,
    audio_setupProcessing,
    audio_setProcessing,
    audio_process,
    audio_getTailSamples,
};

tresult controller_initialize(IEditController*, FUnknown*) {
  return kResultOk;
}
tresult controller_terminate(IEditController*) {
  return kResultOk;
}
tresult controller_setComponentState(IEditController* e, IBStream* stream) {
  return heddle::bridgeEditControllerSetComponentState(handleOf(e), stream);
}
tresult controller_setState(IEditController* e, IBStream* stream) {
  return heddle::bridgeEditControllerSetState(handleOf(e), stream);
}
tresult controller_getState(IEditController* e, IBStream* stream) {
  return heddle::bridgeEditControllerGetState(handleOf(e), stream);
}
int32_t controller_getParameterCount(IEditController* e) {
  return heddle::bridgeEditControllerGetParameterCount(handleOf(e));
}
tresult controller_getParameterInfo(IEditController* e, int32_t index, ParameterInfo* info) {
  return heddle::bridgeEditControllerGetParameterInfo(handleOf(e), index, info);
}
tresult controller_getParamStringByValue(IEditController* e, ParamID id, ParamValue value,
                                         char16* string) {
  return heddle::bridgeEditControllerGetParamStringByValue(handleOf(e), id, value, string);
}
tresult controller_getParamValueByString(IEditController* e, ParamID id, char16* string,
                                         ParamValue* value) {
  return heddle::bridgeEditControllerGetParamValueByString(handleOf(e), id, string, value);
}
ParamValue controller_normalizedParamToPlain(IEditController* e, ParamID id, ParamValue value) {
  return heddle::bridgeEditControllerNormalizedParamToPlain(handleOf(e), id, value);
}
ParamValue controller_plainParamToNormalized(IEditController* e, ParamID id, ParamValue plain) {
  return heddle::bridgeEditControllerPlainParamToNormalized(handleOf(e), id, plain);
}
ParamValue controller_getParamNormalized(IEditController* e, ParamID id) {
  return heddle::bridgeEditControllerGetParamNormalized(handleOf(e), id);
}
tresult controller_setParamNormalized(IEditController* e, ParamID id, ParamValue value) {
  return heddle::bridgeEditControllerSetParamNormalized(handleOf(e), id, value);
}
tresult controller_setComponentHandler(IEditController* e, IComponentHandler* handler) {
  return heddle::bridgeEditControllerSetComponentHandler(handleOf(e), handler);
}
IPlugView* controller_createView(IEditController* e, const char* name) {
  if (!name || std::strcmp(name, "editor") != 0) return nullptr;
  return createPlugView(e, handleOf(e));
}

constexpr IEditControllerVtbl controllerVtbl = {
    facet_queryInterface<IEditController>,
    facet_addRef<IEditController>,
    facet_release<IEditController>,
    controller_initialize,
    controller_terminate,
    controller_setComponentState,
    controller_setState,
    controller_getState,
    controller_getParameterCount,
    controller_getParameterInfo,
    controller_getParamStringByValue,
    controller_getParamValueByString,
    controller_normalizedParamToPlain,
    controller_plainParamToNormalized,
    controller_getParamNormalized,
    controller_setParamNormalized,
    controller_setComponentHandler,
    controller_createView,
};

tresult midi_mapping_assignment(IMidiMapping* m, int32_t bus, int16_t channel, int16_t number,
                                ParamID* id) {
  if (!id) return kInvalidArgument;
  return heddle::bridgeGetMIDIControllerAssignment(handleOf(m), bus, channel, number, id);
}

constexpr IMidiMappingVtbl midiMappingVtbl = {
    facet_queryInterface<IMidiMapping>,
    facet_addRef<IMidiMapping>,
    facet_release<IMidiMapping>,
    midi_mapping_assignment,
};

}  // namespace

}  // namespace bridge

void* heddle::createComponent(Handle h) {
  using namespace bridge;
  auto* o = new (std::nothrow) ComponentObject{};
  if (!o) return nullptr;
  o->vtbl = &componentVtbl;
  o->audio = {&audioVtbl, o};
  o->controller = {&controllerVtbl, o};
  o->midiMapping = {&midiMappingVtbl, o};
  initProgramInfo(&o->unitInfo, reinterpret_cast<FUnknown*>(o), h);
  o->refCount.store(1);
  o->handle = h;
  return o;
}
