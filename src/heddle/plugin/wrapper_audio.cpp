// Bus, setup and processing entry points.
#include <vector>

#include "heddle/bus/host.h"
#include "heddle/plugin/text.h"
#include "heddle/plugin/wrapper.h"

using namespace vst3;

namespace heddle {

// An unknown handle and a contained fault both read as zero buses.
int32_t BridgeComponentGetBusCount(Handle h, int32_t type, int32_t dir) {
  return WithComponent("bridgeComponentGetBusCount", h, 0, 0, [&](ComponentImpl& c) {
    c.Observe("IComponent.getBusCount", type, dir);
    return bus::HostBusCount(c.bus_config, type, dir);
  });
}

// A null out or a bus that is not found leaves the caller's struct as it was.
tresult BridgeComponentGetBusInfo(Handle h, int32_t type, int32_t dir, int32_t index,
                                  BusInfo* out) {
  return WithComponent("bridgeComponentGetBusInfo", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IComponent.getBusInfo", type, dir, index);
                         if (!out) return kResultFalse;
                         auto info = bus::HostBusInfo(c.bus_config, type, dir, index);
                         if (!info) return kResultFalse;
                         out->mediaType = info->media_type;
                         out->direction = info->direction;
                         out->channelCount = info->channel_count;
                         // Uses the default field size of 128 units, terminator included, so a
                         // longer name is cut to at most 127.
                         PutUtF16(out->name, info->name);
                         out->busType = info->bus_type;
                         out->flags = info->flags;
                         return kResultOk;
                       });
}

tresult BridgeComponentActivateBus(Handle h, int32_t type, int32_t dir, int32_t index, bool state) {
  return WithComponent(
      "bridgeComponentActivateBus", h, kResultFalse, kResultFalse, [&](ComponentImpl& c) {
        // The three integer slots of a HostCall hold type, direction and index, so the flag
        // travels as the float: 1.0 for on, 0.0 for off.
        c.Observe("IComponent.activateBus", type, dir, index, state ? 1.0 : 0.0);
        return ResultOf(bus::HostActivateBus(c.bus_config, type, dir, index, state));
      });
}

// Folds the component's Error into a result code; the error text does not reach the host.
tresult BridgeComponentSetActive(Handle h, bool state) {
  return WithComponent("bridgeComponentSetActive", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) { return ResultOf(c.SetActive(state)); });
}

tresult BridgeAudioSetBusArrangements(Handle h, SpeakerArrangement* inputs, int32_t num_ins,
                                      SpeakerArrangement* outputs, int32_t num_outs) {
  return WithComponent("bridgeAudioSetBusArrangements", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IAudioProcessor.setBusArrangements", num_ins, num_outs);
                         auto in = bus::HostArrangementList(inputs, num_ins);
                         auto out = bus::HostArrangementList(outputs, num_outs);
                         // Both lists must convert before either is applied, so a bad output list
                         // cannot leave only the inputs changed.
                         if (!in || !out) return kResultFalse;
                         return ResultOf(bus::HostSetBusArrangements(c.bus_config, *in, *out));
                       });
}

tresult BridgeAudioGetBusArrangement(Handle h, int32_t dir, int32_t index,
                                     SpeakerArrangement* arr) {
  return WithComponent("bridgeAudioGetBusArrangement", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IAudioProcessor.getBusArrangement", dir, index);
                         if (!arr) return kResultFalse;
                         // The arrangement is held in a local result first, so arr is written only
                         // when the lookup succeeds.
                         auto a = bus::HostBusArrangement(c.bus_config, dir, index);
                         if (!a) return kResultFalse;
                         *arr = a.value();
                         return kResultOk;
                       });
}

tresult BridgeAudioCanProcessSampleSize(Handle h, int32_t size) {
  return WithComponent("bridgeAudioCanProcessSampleSize", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IAudioProcessor.canProcessSampleSize", size);
                         // Audio is 32-bit float only; a host that asks about kSample64 gets
                         // kResultFalse.
                         return size == kSample32 ? kResultOk : kResultFalse;
                       });
}

// A 0 can mean no latency, an unknown handle or a contained fault; the host cannot tell them
// apart.
uint32_t BridgeAudioGetLatencySamples(Handle h) {
  return WithComponent("bridgeAudioGetLatencySamples", h, 0u, 0u, [&](ComponentImpl& c) {
    c.Observe("IAudioProcessor.getLatencySamples");
    // The processor is asked on each call and nothing is cached here, so a latency change shows at
    // the next query.
    return static_cast<uint32_t>(c.processor->GetLatencySamples());
  });
}

uint32_t BridgeAudioGetTailSamples(Handle h) {
  return WithComponent("bridgeAudioGetTailSamples", h, 0u, 0u, [&](ComponentImpl& c) {
    c.Observe("IAudioProcessor.getTailSamples");
    // The cast wraps negative values: -1 becomes 4294967295, which VST3 reads as an infinite tail.
    return static_cast<uint32_t>(c.processor->GetTailSamples());
  });
}

tresult BridgeAudioSetupProcessing(Handle h, ProcessSetup* setup) {
  return WithComponent("bridgeAudioSetupProcessing", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         // A null setup is passed on rather than refused here, so the component
                         // decides the result.
                         if (!setup) return ResultOf(c.SetupProcessing(nullptr));
                         // Copies the interface struct into the framework's own type by position,
                         // so the order of these four values must match that type. The copy lives
                         // only until this call returns.
                         process::ProcessSetup s{setup->processMode, setup->symbolicSampleSize,
                                                 setup->maxSamplesPerBlock, setup->sampleRate};
                         return ResultOf(c.SetupProcessing(&s));
                       });
}

tresult BridgeAudioSetProcessing(Handle h, bool state) {
  return WithComponent("bridgeAudioSetProcessing", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) { return ResultOf(c.SetProcessing(state)); });
}

// The data pointer goes to the component as received, null included. Besides the handle lookup and
// fault containment no work is added here, which matters because this runs for each audio block.
tresult BridgeAudioProcess(Handle h, ProcessData* data) {
  return WithComponent("bridgeAudioProcess", h, kResultFalse, kResultOk,
                       [&](ComponentImpl& c) { return ResultOf(c.Process(data)); });
}

}  // namespace heddle
