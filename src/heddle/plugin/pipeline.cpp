// Setup, activation and the sample-accurate process call of one instance.
#include <algorithm>
#include <bit>
#include <cmath>

#include "heddle/bus/host.h"
#include "heddle/midi/dispatch.h"
#include "heddle/plugin/component.h"
#include "heddle/plugin/host_calls.h"
#include "heddle/programs/factory_programs.h"

using namespace vst3;

namespace heddle {

namespace {

// Every block may carry this many input events; more are dropped.
constexpr size_t kMaxBlockEvents = 16384;
constexpr size_t kMinOutputNotes = 128;

void updateTransport(process::TransportInfo& t, const ProcessContext* pc) {
  t = {};
  if (!pc) return;
  const uint32_t s = pc->state;
  t.IsPlaying = s & (1u << 1);
  t.IsCycling = s & (1u << 2);
  t.IsRecording = s & (1u << 3);
  if ((t.HasTempo = s & (1u << 10))) t.Tempo = pc->tempo;
  if ((t.HasTimeSignature = s & (1u << 13))) {
    t.TimeSigNumerator = pc->timeSigNumerator;
    t.TimeSigDenominator = pc->timeSigDenominator;
  }
  if ((t.HasMusicalTime = s & (1u << 9))) t.ProjectTimeMusic = pc->projectTimeMusic;
  if ((t.HasBarPosition = s & (1u << 11))) t.BarPositionMusic = pc->barPositionMusic;
  if ((t.HasCycle = s & (1u << 12))) {
    t.CycleStartMusic = pc->cycleStartMusic;
    t.CycleEndMusic = pc->cycleEndMusic;
  }
  t.ProjectTimeSamples = pc->projectTimeSamples;
  if ((t.HasContinuousTime = s & (1u << 17))) t.ContinuousTimeSamples = pc->continousTimeSamples;
  if (s & (1u << 15)) t.SamplesToNextClock = pc->samplesToNextClock;
}

// One direction of the host's buffers onto the bus views.
void appendAudioBuffers(std::vector<process::Channel>& channels,
                        std::vector<process::BusBuffers>& views, const AudioBusBuffers* host,
                        int32_t hostCount, int n) {
  if (hostCount <= 0 || !host) return;
  const size_t buses = std::min(static_cast<size_t>(hostCount), views.size());
  for (size_t i = 0; i < buses; ++i) {
    process::BusBuffers& view = views[i];
    if (!view.BusInfo->Active() || view.BusInfo->ChannelCount != host[i].numChannels) continue;
    float** ptrs = host[i].channelBuffers32;
    if (!ptrs) continue;
    const size_t first = channels.size();
    for (int32_t c = 0; c < host[i].numChannels && channels.size() < channels.capacity(); ++c)
      if (ptrs[c]) channels.emplace_back(ptrs[c], static_cast<size_t>(n));
    const size_t appended = channels.size() - first;
    if (appended == static_cast<size_t>(view.BusInfo->ChannelCount))
      view.Channels = {channels.data() + first, appended};
    else
      channels.resize(first);
  }
}

// The part [start, end) of each channel that reaches past start.
void sliceChannels(std::span<const process::Channel> from, std::vector<process::Channel>& to,
                   int start, int end) {
  for (const process::Channel& c : from)
    if (c.size() > static_cast<size_t>(start))
      to.push_back(c.subspan(start, std::min(c.size(), static_cast<size_t>(end)) - start));
}

void sliceBusBuffers(const std::vector<process::BusBuffers>& views,
                     std::vector<process::BusBuffers>& chunkViews,
                     std::vector<process::Channel>& chunk, int start, int end) {
  chunk.clear();
  for (size_t i = 0; i < views.size(); ++i) {
    const size_t first = chunk.size();
    sliceChannels(views[i].Channels, chunk, start, end);
    chunkViews[i] = {{chunk.data() + first, chunk.size() - first}, views[i].BusInfo};
  }
}

}  // namespace

Error componentImpl::SetupProcessing(const process::ProcessSetup* setup) {
  std::lock_guard lock(mu);
  if (!setup) return errorf("setup processing: nil process setup");
  observe("IAudioProcessor.setupProcessing", setup->MaxSamplesPerBlock, setup->ProcessMode,
          setup->SymbolicSampleSize, setup->SampleRate);
  sampleRateBits.store(std::bit_cast<uint64_t>(setup->SampleRate));
  if (setup->MaxSamplesPerBlock > 0) maxBlockSize = setup->MaxSamplesPerBlock;
  if (Error err = processor->Initialize(setup->SampleRate, maxBlockSize))
    return errorf("setup processing: initialize processor: %w", err);
  if (!busConfig) busConfig = processor->GetBuses();

  auto ctx = std::make_unique<process::Context>(maxBlockSize, processor->GetParameters());
  ctx->Events().ReserveInputEvents(kMaxBlockEvents);
  blockEvents.reserve(kMaxBlockEvents);
  if (busConfig) {
    auto multi = std::make_unique<process::MultiBusContext>();
    multi->context = ctx.get();
    multi->BusConfig = busConfig;
    size_t channels[2] = {0, 0};
    for (const bus::Info& b : busConfig->AudioBuses()) {
      const bool out = b.Direction == bus::kOutput;
      (out ? multi->outputInfos : multi->inputInfos).push_back(b);
      channels[out] += static_cast<size_t>(std::max(b.ChannelCount, 0));
    }
    for (const bus::Info& info : multi->inputInfos) multi->InputBuses.push_back({{}, &info});
    for (const bus::Info& info : multi->outputInfos) multi->OutputBuses.push_back({{}, &info});
    ctx->Input.reserve(channels[0]);
    ctx->Output.reserve(channels[1]);
    chunkInput.reserve(channels[0]);
    chunkOutput.reserve(channels[1]);
    chunkInputBuses.assign(multi->InputBuses.size(), {});
    chunkOutputBuses.assign(multi->OutputBuses.size(), {});
    ctx->Buses = multi.get();
    ctx->multiBus = std::move(multi);

    noteOutputBus = busConfig->GetBusInfo(bus::kEvent, bus::kOutput, 0);
    if (noteOutputBus) {
      size_t capacity = kMinOutputNotes;
      if (auto* p = dynamic_cast<OutputEventCapacityProvider*>(processor.get())) {
        capacity = std::max<size_t>(p->OutputEventCapacity(maxBlockSize), kMinOutputNotes);
        ctx->ReserveOutputEvents(capacity);
      }
      outputEvents.reserve(capacity);
    }
  } else {
    // Without buses the block lists still need room for whatever the host sends.
    ctx->Input.reserve(64);
    ctx->Output.reserve(64);
    chunkInput.reserve(64);
    chunkOutput.reserve(64);
  }
  publishContext(std::move(ctx));
  return {};
}

Error componentImpl::SetActive(bool state) {
  std::lock_guard lock(mu);
  observe("IComponent.setActive", state);
  active = state;
  if (!state)
    if (process::Context* ctx = processCtx.load()) {
      ctx->ResetParameterChanges();
      ctx->ClearAllEvents();
    }
  return processor->SetActive(state);
}

Error componentImpl::SetProcessing(bool state) {
  observe("IAudioProcessor.setProcessing", state);
  if (auto* p = dynamic_cast<ProcessingStateProcessor*>(processor.get()))
    if (Error err = p->SetProcessing(state)) return err;
  processing.store(state);
  if (programs) programs->setProcessing(state);
  return {};
}

void componentImpl::prepareProcessContext(process::Context& ctx) {
  ctx.SampleRate = std::bit_cast<double>(sampleRateBits.load());
  ctx.ResetParameterChanges();
  ctx.ClearAllEvents();
  ctx.Input.clear();
  ctx.Output.clear();
  if (ctx.Buses) {
    for (auto& b : ctx.Buses->InputBuses) b.Channels = {};
    for (auto& b : ctx.Buses->OutputBuses) b.Channels = {};
  }
}

void componentImpl::mapAudioBuffers(process::Context& ctx, const ProcessData& data) {
  if (!ctx.Buses) return;
  const int n = ctx.NumSamples();
  appendAudioBuffers(ctx.Input, ctx.Buses->InputBuses, data.inputs, data.numInputs, n);
  appendAudioBuffers(ctx.Output, ctx.Buses->OutputBuses, data.outputs, data.numOutputs, n);
}

void componentImpl::collectInputEvents(IEventList* events) {
  midi::collectInputEvents(
      blockEvents, eventList_count(events),
      [&](int32_t i, midi::HostEvent& e) { return eventList_get(events, i, &e); });
}

void componentImpl::collectParameterChanges(process::Context& ctx, IParameterChanges* changes) {
  const int32_t queues = parameterChanges_count(changes);
  for (int32_t q = 0; q < queues; ++q) {
    IParamValueQueue* queue = parameterChanges_queue(changes, q);
    if (!queue) continue;
    const uint32_t id = paramQueue_id(queue);
    const int32_t points = paramQueue_count(queue);
    for (int32_t p = 0; p < points; ++p)
      if (paramQueue_point(queue, p, &scratchOffset, &scratchValue))
        ctx.AddParameterChange(id, scratchValue, scratchOffset);
  }
}

void componentImpl::applyParameterChanges(process::Context& ctx,
                                          std::span<const process::ParameterChange> group) {
  for (const process::ParameterChange& c : group) {
    if (programs && c.ParamID == programs->list().ParameterID) {
      int32_t index;
      if (programs->index(c.Value, &index)) programs->applyIndex(index);
      continue;
    }
    ctx.ApplyParameterChange(c);
    if (automation && std::isfinite(c.Value) && ctx.Params() && ctx.Params()->Find(c.ParamID))
      automation->AutomationParameterChanged(c.ParamID, std::clamp(c.Value, 0.0, 1.0));
  }
}

void componentImpl::sendOutputNotes(process::Context& ctx, int start, IEventList* list) {
  if (!list || !noteOutputBus || !noteOutputBus->Active()) {
    ctx.ClearOutputEvents();
    return;
  }
  midi::drainOutputNotes(ctx.Events(), outputEvents, start, ctx.NumSamples(),
                         [&](const midi::HostEvent& e) {
                           scratchEvent = e;
                           eventList_add(list, &scratchEvent);
                         });
}

void componentImpl::processChunk(process::Context& ctx, int start, int end, IEventList* outList) {
  const int blockLength = ctx.NumSamples();
  ctx.SetNumSamples(end - start);
  process::MultiBusContext* multi = ctx.Buses;
  std::vector<process::Channel> blockInput, blockOutput;
  blockInput.swap(ctx.Input);
  blockOutput.swap(ctx.Output);
  std::vector<process::BusBuffers> savedIn, savedOut;
  if (multi) {
    sliceBusBuffers(multi->InputBuses, chunkInputBuses, chunkInput, start, end);
    sliceBusBuffers(multi->OutputBuses, chunkOutputBuses, chunkOutput, start, end);
    savedIn.swap(multi->InputBuses);
    savedOut.swap(multi->OutputBuses);
    multi->InputBuses.swap(chunkInputBuses);
    multi->OutputBuses.swap(chunkOutputBuses);
  } else {
    chunkInput.clear();
    chunkOutput.clear();
    sliceChannels(blockInput, chunkInput, start, end);
    sliceChannels(blockOutput, chunkOutput, start, end);
  }
  ctx.Input.swap(chunkInput);
  ctx.Output.swap(chunkOutput);

  const process::TransportInfo blockTransport = ctx.Transport;
  const bool shifted = start > 0 && ctx.Transport.IsPlaying;
  struct Restore {
    componentImpl& c;
    process::Context& ctx;
    process::MultiBusContext* multi;
    std::vector<process::Channel>& blockInput;
    std::vector<process::Channel>& blockOutput;
    std::vector<process::BusBuffers>& savedIn;
    std::vector<process::BusBuffers>& savedOut;
    const process::TransportInfo& transport;
    bool shifted;
    int blockLength;
    ~Restore() {
      if (shifted) ctx.Transport = transport;
      if (multi) {
        multi->InputBuses.swap(c.chunkInputBuses);
        multi->OutputBuses.swap(c.chunkOutputBuses);
        multi->InputBuses.swap(savedIn);
        multi->OutputBuses.swap(savedOut);
      }
      ctx.Input.swap(c.chunkInput);
      ctx.Output.swap(c.chunkOutput);
      ctx.Input.swap(blockInput);
      ctx.Output.swap(blockOutput);
      ctx.SetNumSamples(blockLength);
    }
  } restore{*this,   ctx,      multi,          blockInput, blockOutput,
            savedIn, savedOut, blockTransport, shifted,    blockLength};

  midi::publishInputEvents(blockEvents, start, end, ctx.Events().Input());
  if (shifted) {
    ctx.Transport.ProjectTimeSamples += start;
    if (ctx.Transport.HasContinuousTime) ctx.Transport.ContinuousTimeSamples += start;
    const double spb = ctx.Transport.GetSamplesPerBeat(ctx.SampleRate);
    if (ctx.Transport.HasMusicalTime && spb > 0) ctx.Transport.ProjectTimeMusic += start / spb;
  }
  processor->ProcessAudio(ctx);
  sendOutputNotes(ctx, start, outList);
}

void componentImpl::processSampleAccurate(process::Context& ctx, IEventList* outList) {
  const int n = ctx.NumSamples();
  auto changes = ctx.GetParameterChanges();
  int last = 0;
  for (size_t i = 0; i < changes.size();) {
    size_t j = i;
    while (j < changes.size() && changes[j].SampleOffset == changes[i].SampleOffset) ++j;
    const int o = std::min(changes[i].SampleOffset, n);
    if (last < o) {
      processChunk(ctx, last, o, outList);
      last = o;
    }
    for (size_t k = i; k < j; ++k)
      observe("IAudioProcessor.process.parameter", changes[k].ParamID, changes[k].SampleOffset, 0,
              changes[k].Value);
    applyParameterChanges(ctx, changes.subspan(i, j - i));
    i = j;
  }
  if (last < n) processChunk(ctx, last, n, outList);
}

Error componentImpl::Process(ProcessData* data) {
  if (!data) return errorf("process: nil process data");
  if (!processing.load()) return {};
  process::Context* ctx = processCtx.load(std::memory_order_acquire);
  if (!ctx) return errorf("process: processing not set up");
  observe("IAudioProcessor.process", data->numSamples, data->numInputs, data->numOutputs);
  if (data->symbolicSampleSize != kSample32)
    return errorf("process: host requested an unsupported sample size");
  prepareProcessContext(*ctx);
  ctx->SetNumSamples(data->numSamples);
  updateTransport(ctx->Transport, data->processContext);
  mapAudioBuffers(*ctx, *data);
  collectInputEvents(data->inputEvents);
  collectParameterChanges(*ctx, data->inputParameterChanges);
  if (programs) programs->applyPending(ctx->GetParameterChanges());
  if (ctx->HasParameterChanges()) {
    ctx->SortParameterChanges();
    processSampleAccurate(*ctx, data->outputEvents);
  } else {
    midi::publishInputEvents(blockEvents, 0, ctx->NumSamples(), ctx->Events().Input());
    processor->ProcessAudio(*ctx);
    sendOutputNotes(*ctx, 0, data->outputEvents);
  }
  return {};
}

}  // namespace heddle
