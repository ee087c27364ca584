// The framework's entry points that the interface layer calls; every one takes the
// component handle first and contains any fault raised below it.
#pragma once

#include <cstdint>

#include "vst3/abi.h"

namespace heddle {

using Handle = uint64_t;

// Factory.
void BridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags);
int32_t BridgeCountClasses();
// index runs from 0 to BridgeCountClasses() - 1. No buffer sizes are passed: cid needs room for
// the 16 bytes of a VST3 class ID, and both texts must fit what the caller set aside.
vst3::tresult BridgeGetClassInfo(int32_t index, uint8_t* cid, int32_t* cardinality, char* category,
                                 char* name);
// A VST3 class ID is 16 raw bytes that may include zeros, so cid must not be measured or compared
// as a C string.
void* BridgeCreateInstance(const char* cid);

// Component.
void BridgeReleaseComponent(Handle h);
vst3::tresult BridgeComponentInitialize(Handle h, vst3::FUnknown* context);
// Undoes BridgeComponentInitialize and comes before the component is released.
vst3::tresult BridgeComponentTerminate(Handle h);
vst3::tresult BridgeComponentSetIoMode(Handle h, int32_t mode);
int32_t BridgeComponentGetBusCount(Handle h, int32_t type, int32_t dir);
// index counts from 0 within one pair of type and direction, so the first audio input and the
// first audio output both have index 0.
vst3::tresult BridgeComponentGetBusInfo(Handle h, int32_t type, int32_t dir, int32_t index,
                                        vst3::BusInfo* bus);
vst3::tresult BridgeComponentActivateBus(Handle h, int32_t type, int32_t dir, int32_t index,
                                         bool state);
// VST3 hosts call BridgeAudioSetupProcessing while the component is inactive, then this with true,
// then BridgeAudioSetProcessing with true, and only then process; stopping runs in reverse.
vst3::tresult BridgeComponentSetActive(Handle h, bool state);
vst3::tresult BridgeComponentSetState(Handle h, vst3::IBStream* stream);
vst3::tresult BridgeComponentGetState(Handle h, vst3::IBStream* stream);

// Audio processor.
vst3::tresult BridgeAudioSetBusArrangements(Handle h, vst3::SpeakerArrangement* inputs,
                                            int32_t num_ins, vst3::SpeakerArrangement* outputs,
                                            int32_t num_outs);
vst3::tresult BridgeAudioGetBusArrangement(Handle h, int32_t dir, int32_t index,
                                           vst3::SpeakerArrangement* arr);
vst3::tresult BridgeAudioCanProcessSampleSize(Handle h, int32_t size);
uint32_t BridgeAudioGetLatencySamples(Handle h);
vst3::tresult BridgeAudioSetupProcessing(Handle h, vst3::ProcessSetup* setup);
vst3::tresult BridgeAudioSetProcessing(Handle h, bool state);
// Called on the host's real-time thread, so work below it should neither block nor allocate. A
// block may hold 0 samples when the host only delivers parameter changes.
vst3::tresult BridgeAudioProcess(Handle h, vst3::ProcessData* data);
// By VST3 convention 0 means no tail and the largest uint32_t an endless one.
uint32_t BridgeAudioGetTailSamples(Handle h);

// Edit controller.
vst3::tresult BridgeEditControllerSetComponentState(Handle h, vst3::IBStream* stream);
// The controller's own state, separate from the component state handed to
// BridgeEditControllerSetComponentState.
vst3::tresult BridgeEditControllerSetState(Handle h, vst3::IBStream* stream);
vst3::tresult BridgeEditControllerGetState(Handle h, vst3::IBStream* stream);
int32_t BridgeEditControllerGetParameterCount(Handle h);
// index is a position below the parameter count, whereas the calls with an id argument take the
// parameter's ID, which need not equal it.
vst3::tresult BridgeEditControllerGetParameterInfo(Handle h, int32_t index,
                                                   vst3::ParameterInfo* info);
// value is normalized. string carries no length; a VST3 String128 holds 128 UTF-16 units,
// terminator included.
vst3::tresult BridgeEditControllerGetParamStringByValue(Handle h, uint32_t id, double value,
                                                        char16_t* string);
vst3::tresult BridgeEditControllerGetParamValueByString(Handle h, uint32_t id, char16_t* string,
                                                        double* value);
double BridgeEditControllerNormalizedParamToPlain(Handle h, uint32_t id, double value);
double BridgeEditControllerPlainParamToNormalized(Handle h, uint32_t id, double plain);
double BridgeEditControllerGetParamNormalized(Handle h, uint32_t id);
vst3::tresult BridgeEditControllerSetParamNormalized(Handle h, uint32_t id, double value);
vst3::tresult BridgeEditControllerSetComponentHandler(Handle h, vst3::IComponentHandler* handler);

// MIDI mapping.
int32_t BridgeHasMidiControllerMapping(Handle h);
// controller can exceed the MIDI range of 0 to 127: VST3 uses 128 for aftertouch and 129 for pitch
// bend.
vst3::tresult BridgeGetMidiControllerAssignment(Handle h, int32_t bus, int16_t channel,
                                                int16_t controller, uint32_t* id);

// Factory programs and unit info.
int32_t BridgeFactoryProgramListCount(Handle h);
vst3::tresult BridgeFactoryProgramListInfo(Handle h, int32_t index, vst3::ProgramListInfo* info);
// list_id is the ID reported in ProgramListInfo, not the list's position, while index is the
// program's position within that list.
vst3::tresult BridgeFactoryProgramName(Handle h, int32_t list_id, int32_t index, char16_t* name);

// Implemented by the interface layer: the component object for a registered handle,
// or null when it cannot be allocated.
void* CreateComponent(Handle h);

}  // namespace heddle
