// The IAudioProcessor facet, and the adapter that hands one ProcessData to the instance:
// transport, channel pointers, parameter changes and events in, applied changes and output
// notes back. Nothing on the process path allocates or locks. Also the
// IProcessContextRequirements facet, offered to processors that read no transport.
#include <algorithm>
#include <cstring>

#include "formats/vst3/buses.h"
#include "formats/vst3/component.h"
#include "formats/vst3/events.h"
#include "formats/vst3/host_calls.h"
#include "heddle/core/contain.h"

namespace vst3::wrapper {

using heddle::Contain;

namespace {

using AudioFacet = Facet<IAudioProcessor, Component>;

// Copies a guarded value only when the host marks it valid. Otherwise the field keeps what it
// held, so readers must check the matching has_ flag first.
void FillTransport(heddle::process::TransportInfo& t, const ProcessContext& pc) {
  const uint32_t s = pc.state;
  t.is_playing = s & kPlaying;
  t.is_cycling = s & kCycleActive;
  t.is_recording = s & kRecording;
  // The single = stores the flag and then branches on it; the same pattern repeats below.
  if ((t.has_tempo = s & kTempoValid)) t.tempo = pc.tempo;
  if ((t.has_time_signature = s & kTimeSigValid)) {
    t.time_sig_numerator = pc.timeSigNumerator;
    t.time_sig_denominator = pc.timeSigDenominator;
  }
  if ((t.has_musical_time = s & kProjectTimeMusicValid)) t.project_time_music = pc.projectTimeMusic;
  if ((t.has_bar_position = s & kBarPositionValid)) t.bar_position_music = pc.barPositionMusic;
  if ((t.has_cycle = s & kCycleValid)) {
    t.cycle_start_music = pc.cycleStartMusic;
    t.cycle_end_music = pc.cycleEndMusic;
  }
  // Copied without a test because VST 3 defines no validity bit for the project time in samples.
  t.project_time_samples = pc.projectTimeSamples;
  if ((t.has_continuous_time = s & kContTimeValid))
    t.continuous_time_samples = pc.continousTimeSamples;
  if (s & kClockValid) t.samples_to_next_clock = pc.samplesToNextClock;
}

// Bus i of the host becomes bus i of the instance. Reading channelBuffers32 is right only because
// Process has already refused blocks of any other sample size.
void MapBuses(heddle::Instance& in, heddle::bus::Direction direction, const AudioBusBuffers* host,
              int32_t count) {
  if (count <= 0 || !host) return;
  for (int32_t i = 0; i < count; ++i)
    in.MapAudioBus(direction, static_cast<size_t>(i), host[i].numChannels,
                   host[i].channelBuffers32);
}

// The host sends one queue per parameter, each with its own points. Every fetched point becomes a
// separate change, so queues of 3 and 1 points give up to 4 calls. They arrive queue by queue, not
// sorted by offset across parameters.
void AddParameterChanges(heddle::Instance& in, IParameterChanges* changes) {
  const int32_t queues = ParameterChangesCount(changes);
  for (int32_t q = 0; q < queues; ++q) {
    IParamValueQueue* queue = ParameterChangesQueue(changes, q);
    if (!queue) continue;
    const ParamID id = ParamQueueId(queue);
    const int32_t points = ParamQueueCount(queue);
    for (int32_t p = 0; p < points; ++p) {
      int32_t offset = 0;
      double value = 0;
      // A point that cannot be fetched is dropped, so the zero defaults above are not mistaken for
      // a change.
      if (ParamQueuePoint(queue, p, &offset, &value)) in.AddParameterChange(id, value, offset);
    }
  }
}

// Failed fetches and events that do not convert are skipped; the rest keep host order.
void AddInputEvents(heddle::Instance& in, IEventList* events) {
  const int32_t count = EventListCount(events);
  for (int32_t i = 0; i < count; ++i) {
    Event record;
    // Clears the whole record, payload included, so that a field the host leaves unwritten reads
    // as zero and not as stack garbage.
    std::memset(&record, 0, sizeof record);
    if (!EventListGet(events, i, &record)) continue;
    if (auto e = ConvertEvent(record)) in.AddInputEvent(*e);
  }
}

// Applied changes go to the processor's observer, output notes to the host's list.
class ProcessSink final : public heddle::BlockSink {
 public:
  // Both arguments are borrowed for one block: the sink lives on the stack of Process. output may
  // be null.
  ProcessSink(const Component& component, IEventList* output)
      : component_(component), output_(output) {}

  void ParameterChange(const heddle::process::ParameterChange& c) override {
    component_.Observe("IAudioProcessor.process.parameter", c.param_id, c.sample_offset, 0,
                       c.value);
  }
  void OutputNote(int32_t sample_offset, const heddle::midi::Event& note) override {
    // Without an output list the note is dropped and the block goes on.
    if (!output_) return;
    Event record = OutputNoteRecord(sample_offset, note);
    EventListAdd(output_, &record);
  }

 private:
  const Component& component_;
  IEventList* output_;
};

// Runs one block on an already resolved component; the vtable entry of the same name wraps it.
// BeginBlock must come before the transport, buses, events and changes are filled in, and RunBlock
// after them, since it works on what they supplied.
tresult Process(Component& c, ProcessData* data) {
  if (!data) return kResultFalse;
  heddle::Instance& in = c.GetInstance();
  // Before setProcessing the host's outputs are left as they are.
  if (!in.Processing()) return kResultOk;
  c.Observe("IAudioProcessor.process", data->numSamples, data->numInputs, data->numOutputs);
  // Refuses 64-bit samples before BeginBlock, so the instance does not see such a block. The
  // observer has already been told of it, and while processing is off the answer is kResultOk
  // whatever the sample size.
  if (data->symbolicSampleSize != kSample32) return kResultFalse;
  in.BeginBlock(data->numSamples);
  // A host may send no context; the block then runs with the transport as BeginBlock left it.
  if (data->processContext) FillTransport(in.Transport(), *data->processContext);
  MapBuses(in, heddle::bus::kInput, data->inputs, data->numInputs);
  MapBuses(in, heddle::bus::kOutput, data->outputs, data->numOutputs);
  AddInputEvents(in, data->inputEvents);
  AddParameterChanges(in, data->inputParameterChanges);
  ProcessSink sink(c, data->outputEvents);
  in.RunBlock(sink);
  return kResultOk;
}

tresult SetBusArrangements(IAudioProcessor* self, SpeakerArrangement* inputs, int32_t num_ins,
                           SpeakerArrangement* outputs, int32_t num_outs) {
  return Contain("IAudioProcessor.setBusArrangements", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IAudioProcessor.setBusArrangements", num_ins, num_outs);
    auto in = ArrangementList(inputs, num_ins);
    auto out = ArrangementList(outputs, num_outs);
    if (!in || !out) return kResultFalse;
    // The wrapper:: prefix is needed: the plain name would find this function, which hides the one
    // declared in buses.h.
    return ResultOf(wrapper::SetBusArrangements(c.GetInstance().DeclaredBuses(), *in, *out));
  });
}

tresult GetBusArrangement(IAudioProcessor* self, int32_t dir, int32_t index,
                          SpeakerArrangement* arr) {
  return Contain("IAudioProcessor.getBusArrangement", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IAudioProcessor.getBusArrangement", dir, index);
    if (!arr) return kResultFalse;
    auto arrangement = BusArrangement(c.GetInstance().DeclaredBuses(), dir, index);
    // The host's variable is written only on success; on every failure it keeps its old value.
    if (!arrangement) return kResultFalse;
    *arr = arrangement.value();
    return kResultOk;
  });
}

tresult CanProcessSampleSize(IAudioProcessor* self, int32_t size) {
  return Contain("IAudioProcessor.canProcessSampleSize", kResultFalse, [&] {
    Owner(self).Observe("IAudioProcessor.canProcessSampleSize", size);
    // Must agree with the sample size test in Process and SilenceOutputs; widening one alone would
    // break the others.
    return size == kSample32 ? kResultOk : kResultFalse;
  });
}

uint32_t GetLatencySamples(IAudioProcessor* self) {
  return Contain("IAudioProcessor.getLatencySamples", 0u, [&] {
    Component& c = Owner(self);
    c.Observe("IAudioProcessor.getLatencySamples");
    return static_cast<uint32_t>(c.GetInstance().GetProcessor().GetLatencySamples());
  });
}

// Only the sample rate and the largest block size reach the instance. Process mode and sample size
// go to the observer alone, and Process tests the sample size again for each block.
tresult SetupProcessing(IAudioProcessor* self, ProcessSetup* setup) {
  return Contain("IAudioProcessor.setupProcessing", kResultFalse, [&] {
    if (!setup) return kResultFalse;
    Component& c = Owner(self);
    c.Observe("IAudioProcessor.setupProcessing", setup->maxSamplesPerBlock, setup->processMode,
              setup->symbolicSampleSize, setup->sampleRate);
    return ResultOf(c.GetInstance().SetupProcessing(setup->sampleRate, setup->maxSamplesPerBlock));
  });
}

tresult SetProcessing(IAudioProcessor* self, TBool state) {
  return Contain("IAudioProcessor.setProcessing", kResultFalse, [&] {
    Component& c = Owner(self);
    c.Observe("IAudioProcessor.setProcessing", state != 0);
    // Any nonzero TBool counts as on. Until the instance reports Processing(), Process returns
    // early without touching the outputs.
    return ResultOf(c.GetInstance().SetProcessing(state != 0));
  });
}

// Whatever a faulted block left in the host's buffers is no sound of ours.
void SilenceOutputs(const ProcessData* data) {
  // Runs after a fault, so it takes nothing in data for granted. The sample size test matters
  // because the pointers are written as float. Two stereo buses at 512 samples get four runs of
  // 512 zeros; null channels are skipped.
  if (!data || !data->outputs || data->numSamples <= 0 || data->symbolicSampleSize != kSample32)
    return;
  const size_t n = static_cast<size_t>(data->numSamples);
  for (int32_t b = 0; b < data->numOutputs; ++b) {
    const AudioBusBuffers& bus = data->outputs[b];
    if (!bus.channelBuffers32) continue;
    for (int32_t c = 0; c < bus.numChannels; ++c)
      if (float* channel = bus.channelBuffers32[c]) std::fill_n(channel, n, 0.0f);
  }
}

// The entry the host calls. Faults go to the component's own ProcessFaults, which FinalRelease
// reports at the end of its life. A faulted block becomes silence and still returns kResultOk.
tresult Process(IAudioProcessor* self, ProcessData* data) {
  Component& c = Owner(self);
  return c.ProcessFaults().Contain([&] { return Process(c, data); },
                                   [&] {
                                     SilenceOutputs(data);
                                     return kResultOk;
                                   });
}

uint32_t GetTailSamples(IAudioProcessor* self) {
  return Contain("IAudioProcessor.getTailSamples", 0u, [&] {
    Component& c = Owner(self);
    c.Observe("IAudioProcessor.getTailSamples");
    return static_cast<uint32_t>(c.GetInstance().GetProcessor().GetTailSamples());
  });
}

using ContextNeedsFacet = Facet<IProcessContextRequirements, Component>;

// Served only where no transport field is read, so none is needed.
uint32_t GetProcessContextRequirements(IProcessContextRequirements*) {
  return 0;
}

}  // namespace

// Component::QueryInterface hands out this table only when UsesTransport() is false, which is what
// makes the constant 0 a true answer.
const IProcessContextRequirementsVtbl kProcessContextRequirementsVtbl = {
    ContextNeedsFacet::QueryInterface,
    ContextNeedsFacet::AddRef,
    ContextNeedsFacet::Release,
    GetProcessContextRequirements,
};

// The host calls by position, so the order of entries is part of the binary interface. Process and
// SetBusArrangements each name two functions here; the type of the slot picks the one taking an
// IAudioProcessor pointer.
const IAudioProcessorVtbl kAudioProcessorVtbl = {
    AudioFacet::QueryInterface,
    AudioFacet::AddRef,
    AudioFacet::Release,
    SetBusArrangements,
    GetBusArrangement,
    CanProcessSampleSize,
    GetLatencySamples,
    SetupProcessing,
    SetProcessing,
    Process,
    GetTailSamples,
};

}  // namespace vst3::wrapper
