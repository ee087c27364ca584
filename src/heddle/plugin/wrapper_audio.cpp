// Bus, setup and processing entry points.
#include <vector>

#include "heddle/bus/host.h"
#include "heddle/plugin/text.h"
#include "heddle/plugin/wrapper.h"

using namespace vst3;

namespace heddle {

int32_t bridgeComponentGetBusCount(Handle h, int32_t type, int32_t dir) {
  return withComponent("bridgeComponentGetBusCount", h, 0, 0, [&](componentImpl& c) {
    c.observe("IComponent.getBusCount", type, dir);
    return bus::HostBusCount(c.busConfig, type, dir);
  });
}

tresult bridgeComponentGetBusInfo(Handle h, int32_t type, int32_t dir, int32_t index,
                                  BusInfo* out) {
  return withComponent("bridgeComponentGetBusInfo", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IComponent.getBusInfo", type, dir, index);
                         if (!out) return kResultFalse;
                         auto info = bus::HostBusInfo(c.busConfig, type, dir, index);
                         if (!info) return kResultFalse;
                         out->mediaType = info->MediaType;
                         out->direction = info->Direction;
                         out->channelCount = info->ChannelCount;
                         putUTF16(out->name, info->Name);
                         out->busType = info->BusType;
                         out->flags = info->Flags;
                         return kResultOk;
                       });
}

tresult bridgeComponentActivateBus(Handle h, int32_t type, int32_t dir, int32_t index, bool state) {
  return withComponent(
      "bridgeComponentActivateBus", h, kResultFalse, kResultFalse, [&](componentImpl& c) {
        c.observe("IComponent.activateBus", type, dir, index, state ? 1.0 : 0.0);
        return resultOf(bus::HostActivateBus(c.busConfig, type, dir, index, state));
      });
}

tresult bridgeComponentSetActive(Handle h, bool state) {
  return withComponent("bridgeComponentSetActive", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) { return resultOf(c.SetActive(state)); });
}

tresult bridgeAudioSetBusArrangements(Handle h, SpeakerArrangement* inputs, int32_t numIns,
                                      SpeakerArrangement* outputs, int32_t numOuts) {
  return withComponent("bridgeAudioSetBusArrangements", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IAudioProcessor.setBusArrangements", numIns, numOuts);
                         auto in = bus::HostArrangementList(inputs, numIns);
                         auto out = bus::HostArrangementList(outputs, numOuts);
                         if (!in || !out) return kResultFalse;
                         return resultOf(bus::HostSetBusArrangements(c.busConfig, *in, *out));
                       });
}

tresult bridgeAudioGetBusArrangement(Handle h, int32_t dir, int32_t index,
                                     SpeakerArrangement* arr) {
  return withComponent("bridgeAudioGetBusArrangement", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IAudioProcessor.getBusArrangement", dir, index);
                         if (!arr) return kResultFalse;
                         auto a = bus::HostBusArrangement(c.busConfig, dir, index);
                         if (!a) return kResultFalse;
                         *arr = a.value();
                         return kResultOk;
                       });
}

tresult bridgeAudioCanProcessSampleSize(Handle h, int32_t size) {
  return withComponent("bridgeAudioCanProcessSampleSize", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IAudioProcessor.canProcessSampleSize", size);
                         return size == kSample32 ? kResultOk : kResultFalse;
                       });
}

uint32_t bridgeAudioGetLatencySamples(Handle h) {
  return withComponent("bridgeAudioGetLatencySamples", h, 0u, 0u, [&](componentImpl& c) {
    c.observe("IAudioProcessor.getLatencySamples");
    return static_cast<uint32_t>(c.processor->GetLatencySamples());
  });
}

uint32_t bridgeAudioGetTailSamples(Handle h) {
  return withComponent("bridgeAudioGetTailSamples", h, 0u, 0u, [&](componentImpl& c) {
    c.observe("IAudioProcessor.getTailSamples");
    return static_cast<uint32_t>(c.processor->GetTailSamples());
  });
}

tresult bridgeAudioSetupProcessing(Handle h, ProcessSetup* setup) {
  return withComponent("bridgeAudioSetupProcessing", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         if (!setup) return resultOf(c.SetupProcessing(nullptr));
                         process::ProcessSetup s{setup->processMode, setup->symbolicSampleSize,
                                                 setup->maxSamplesPerBlock, setup->sampleRate};
                         return resultOf(c.SetupProcessing(&s));
                       });
}

tresult bridgeAudioSetProcessing(Handle h, bool state) {
  return withComponent("bridgeAudioSetProcessing", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) { return resultOf(c.SetProcessing(state)); });
}

tresult bridgeAudioProcess(Handle h, ProcessData* data) {
  return withComponent("bridgeAudioProcess", h, kResultFalse, kResultOk,
                       [&](componentImpl& c) { return resultOf(c.Process(data)); });
}

}  // namespace heddle
