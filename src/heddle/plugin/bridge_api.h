// The framework's entry points that the interface layer calls; every one takes the
// component handle first and contains any fault raised below it.
#pragma once

#include <cstdint>

#include "vst3/abi.h"

namespace heddle {

using Handle = uint64_t;

// Factory.
void bridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags);
int32_t bridgeCountClasses();
vst3::tresult bridgeGetClassInfo(int32_t index, uint8_t* cid, int32_t* cardinality, char* category,
                                 char* name);
void* bridgeCreateInstance(const char* cid);

// Component.
void bridgeReleaseComponent(Handle h);
vst3::tresult bridgeComponentInitialize(Handle h, vst3::FUnknown* context);
vst3::tresult bridgeComponentTerminate(Handle h);
vst3::tresult bridgeComponentSetIoMode(Handle h, int32_t mode);
int32_t bridgeComponentGetBusCount(Handle h, int32_t type, int32_t dir);
vst3::tresult bridgeComponentGetBusInfo(Handle h, int32_t type, int32_t dir, int32_t index,
                                        vst3::BusInfo* bus);
vst3::tresult bridgeComponentActivateBus(Handle h, int32_t type, int32_t dir, int32_t index,
                                         bool state);
vst3::tresult bridgeComponentSetActive(Handle h, bool state);
vst3::tresult bridgeComponentSetState(Handle h, vst3::IBStream* stream);
vst3::tresult bridgeComponentGetState(Handle h, vst3::IBStream* stream);

// Audio processor.
vst3::tresult bridgeAudioSetBusArrangements(Handle h, vst3::SpeakerArrangement* inputs,
                                            int32_t numIns, vst3::SpeakerArrangement* outputs,
                                            int32_t numOuts);
vst3::tresult bridgeAudioGetBusArrangement(Handle h, int32_t dir, int32_t index,
                                           vst3::SpeakerArrangement* arr);
vst3::tresult bridgeAudioCanProcessSampleSize(Handle h, int32_t size);
uint32_t bridgeAudioGetLatencySamples(Handle h);
vst3::tresult bridgeAudioSetupProcessing(Handle h, vst3::ProcessSetup* setup);
vst3::tresult bridgeAudioSetProcessing(Handle h, bool state);
vst3::tresult bridgeAudioProcess(Handle h, vst3::ProcessData* data);
uint32_t bridgeAudioGetTailSamples(Handle h);

// Edit controller.
vst3::tresult bridgeEditControllerSetComponentState(Handle h, vst3::IBStream* stream);
vst3::tresult bridgeEditControllerSetState(Handle h, vst3::IBStream* stream);
vst3::tresult bridgeEditControllerGetState(Handle h, vst3::IBStream* stream);
int32_t bridgeEditControllerGetParameterCount(Handle h);
vst3::tresult bridgeEditControllerGetParameterInfo(Handle h, int32_t index,
                                                   vst3::ParameterInfo* info);
vst3::tresult bridgeEditControllerGetParamStringByValue(Handle h, uint32_t id, double value,
                                                        char16_t* string);
vst3::tresult bridgeEditControllerGetParamValueByString(Handle h, uint32_t id, char16_t* string,
                                                        double* value);
double bridgeEditControllerNormalizedParamToPlain(Handle h, uint32_t id, double value);
double bridgeEditControllerPlainParamToNormalized(Handle h, uint32_t id, double plain);
double bridgeEditControllerGetParamNormalized(Handle h, uint32_t id);
vst3::tresult bridgeEditControllerSetParamNormalized(Handle h, uint32_t id, double value);
vst3::tresult bridgeEditControllerSetComponentHandler(Handle h, vst3::IComponentHandler* handler);

// MIDI mapping.
int32_t bridgeHasMIDIControllerMapping(Handle h);
vst3::tresult bridgeGetMIDIControllerAssignment(Handle h, int32_t bus, int16_t channel,
                                                int16_t controller, uint32_t* id);

// Factory programs and unit info.
int32_t bridgeFactoryProgramListCount(Handle h);
vst3::tresult bridgeFactoryProgramListInfo(Handle h, int32_t index, vst3::ProgramListInfo* info);
vst3::tresult bridgeFactoryProgramName(Handle h, int32_t listId, int32_t index, char16_t* name);

// Implemented by the interface layer: the component object for a registered handle,
// or null when it cannot be allocated.
void* createComponent(Handle h);

}  // namespace heddle
