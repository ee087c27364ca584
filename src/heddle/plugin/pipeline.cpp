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
// The floor for output note room, used when the processor states no capacity or a smaller one.
constexpr size_t kMinOutputNotes = 128;

// Copies the host's transport, taking most values only when their state bit is set. Clearing first
// means an absent value reads as its default, not as the previous block's. A state of 1026 has
// bits 1 and 10: playing, with a valid tempo, and no musical time, bar or cycle.
void UpdateTransport(process::TransportInfo& t, const ProcessContext* pc) {
  t = {};
  if (!pc) return;
  const uint32_t s = pc->state;
  t.is_playing = s & (1u << 1);
  t.is_cycling = s & (1u << 2);
  t.is_recording = s & (1u << 3);
  // The assignment inside the condition is intended: it records the validity flag and tests it in
  // one step, as do the lines below.
  if ((t.has_tempo = s & (1u << 10))) t.tempo = pc->tempo;
  if ((t.has_time_signature = s & (1u << 13))) {
    t.time_sig_numerator = pc->timeSigNumerator;
    t.time_sig_denominator = pc->timeSigDenominator;
  }
  if ((t.has_musical_time = s & (1u << 9))) t.project_time_music = pc->projectTimeMusic;
  if ((t.has_bar_position = s & (1u << 11))) t.bar_position_music = pc->barPositionMusic;
  if ((t.has_cycle = s & (1u << 12))) {
    t.cycle_start_music = pc->cycleStartMusic;
    t.cycle_end_music = pc->cycleEndMusic;
  }
  t.project_time_samples = pc->projectTimeSamples;
  if ((t.has_continuous_time = s & (1u << 17)))
    t.continuous_time_samples = pc->continousTimeSamples;
  // This value has no flag of its own, so without the bit it just keeps its default.
  if (s & (1u << 15)) t.samples_to_next_clock = pc->samplesToNextClock;
}

// One direction of the host's buffers onto the bus views.
void AppendAudioBuffers(std::vector<process::Channel>& channels,
                        std::vector<process::BusBuffers>& views, const AudioBusBuffers* host,
                        int32_t host_count, int n) {
  if (host_count <= 0 || !host) return;
  // Host buses beyond the configured ones are ignored, and configured buses the host leaves out
  // keep their empty views.
  const size_t buses = std::min(static_cast<size_t>(host_count), views.size());
  for (size_t i = 0; i < buses; ++i) {
    process::BusBuffers& view = views[i];
    if (!view.bus_info->Active() || view.bus_info->channel_count != host[i].numChannels) continue;
    float** ptrs = host[i].channelBuffers32;
    if (!ptrs) continue;
    const size_t first = channels.size();
    // The list may not grow past its reserved capacity, because the views of earlier buses point
    // into its storage.
    for (int32_t c = 0; c < host[i].numChannels && channels.size() < channels.capacity(); ++c)
      if (ptrs[c]) channels.emplace_back(ptrs[c], static_cast<size_t>(n));
    // A bus is mapped only when all its channels are present. If one of two pointers is null, the
    // single appended channel is removed again and the next bus starts at the same place.
    const size_t appended = channels.size() - first;
    if (appended == static_cast<size_t>(view.bus_info->channel_count))
      view.channels = {channels.data() + first, appended};
    else
      channels.resize(first);
  }
}

// The part [start, end) of each channel that reaches past start.
void SliceChannels(std::span<const process::Channel> from, std::vector<process::Channel>& to,
                   int start, int end) {
  // The size test guards the unsigned subtraction. Cutting a 512-sample channel to [500, 600)
  // gives its last 12 samples.
  for (const process::Channel& c : from)
    if (c.size() > static_cast<size_t>(start))
      to.push_back(c.subspan(start, std::min(c.size(), static_cast<size_t>(end)) - start));
}

// Slices all buses into one flat list and points each chunk view at its own stretch of it. This
// relies on chunk having room already and on chunk_views having an entry per bus, both arranged in
// SetupProcessing.
void SliceBusBuffers(const std::vector<process::BusBuffers>& views,
                     std::vector<process::BusBuffers>& chunk_views,
                     std::vector<process::Channel>& chunk, int start, int end) {
  chunk.clear();
  for (size_t i = 0; i < views.size(); ++i) {
    const size_t first = chunk.size();
    SliceChannels(views[i].channels, chunk, start, end);
    chunk_views[i] = {{chunk.data() + first, chunk.size() - first}, views[i].bus_info};
  }
}

}  // namespace

// Prepares the processor first, then builds a complete new context with all room reserved, and
// publishes it as the last step. When the processor fails to initialize, no new context is
// published.
Error ComponentImpl::SetupProcessing(const process::ProcessSetup* setup) {
  std::lock_guard lock(mu);
  if (!setup) return Errorf("setup processing: nil process setup");
  Observe("IAudioProcessor.setupProcessing", setup->max_samples_per_block, setup->process_mode,
          setup->symbolic_sample_size, setup->sample_rate);
  // The rate is stored as its 64-bit pattern in an atomic, from which the audio thread reads it at
  // each block without the lock.
  sample_rate_bits.store(std::bit_cast<uint64_t>(setup->sample_rate));
  // A size of zero or less keeps the one already in force.
  if (setup->max_samples_per_block > 0) max_block_size = setup->max_samples_per_block;
  if (Error err = processor->Initialize(setup->sample_rate, max_block_size))
    return Errorf("setup processing: initialize processor: %w", err);
  // The buses are taken once; later setups keep the same configuration.
  if (!bus_config) bus_config = processor->GetBuses();

  auto ctx = std::make_unique<process::Context>(max_block_size, processor->GetParameters());
  // Reserving here is what spares the audio thread allocations while it collects events.
  ctx->Events().ReserveInputEvents(kMaxBlockEvents);
  block_events.reserve(kMaxBlockEvents);
  if (bus_config) {
    auto multi = std::make_unique<process::MultiBusContext>();
    multi->context = ctx.get();
    multi->bus_config = bus_config;
    size_t channels[2] = {0, 0};
    for (const bus::Info& b : bus_config->AudioBuses()) {
      // The flag doubles as an index: 0 counts input channels and 1 output channels. A stereo
      // input, a mono input and a stereo output give {3, 2}.
      const bool out = b.direction == bus::kOutput;
      (out ? multi->output_infos : multi->input_infos).push_back(b);
      channels[out] += static_cast<size_t>(std::max(b.channel_count, 0));
    }
    // The views keep pointers to the info elements, so both info lists must be complete before
    // this loop; a later push_back could move the elements and leave the pointers dangling.
    for (const bus::Info& info : multi->input_infos) multi->input_buses.push_back({{}, &info});
    for (const bus::Info& info : multi->output_infos) multi->output_buses.push_back({{}, &info});
    // These capacities are also limits: mapping stops when a list is full, and the slices rely on
    // the scratch lists never moving.
    ctx->input.reserve(channels[0]);
    ctx->output.reserve(channels[1]);
    chunk_input.reserve(channels[0]);
    chunk_output.reserve(channels[1]);
    // Sized and not merely reserved, because SliceBusBuffers assigns to the entries by index.
    chunk_input_buses.assign(multi->input_buses.size(), {});
    chunk_output_buses.assign(multi->output_buses.size(), {});
    // The raw pointer is taken before ownership moves into the context. The two refer to each
    // other, and the back pointer stays valid when the context is published because only its owner
    // changes.
    ctx->buses = multi.get();
    ctx->multi_bus = std::move(multi);

    note_output_bus = bus_config->GetBusInfo(bus::kEvent, bus::kOutput, 0);
    if (note_output_bus) {
      size_t capacity = kMinOutputNotes;
      if (auto* p = dynamic_cast<OutputEventCapacityProvider*>(processor.get())) {
        // A processor asking for 64 notes gets 128, and one asking for 512 gets 512.
        capacity = std::max<size_t>(p->OutputEventCapacity(max_block_size), kMinOutputNotes);
        ctx->ReserveOutputEvents(capacity);
      }
      // Scratch that SendOutputNotes hands to DrainOutputNotes, given the same room as the notes
      // it has to take.
      output_events.reserve(capacity);
    }
  } else {
    // Without buses the block lists still need room for whatever the host sends.
    ctx->input.reserve(64);
    ctx->output.reserve(64);
    chunk_input.reserve(64);
    chunk_output.reserve(64);
  }
  PublishContext(std::move(ctx));
  return {};
}

Error ComponentImpl::SetActive(bool state) {
  std::lock_guard lock(mu);
  Observe("IComponent.setActive", state);
  active = state;
  // Deactivation drops queued changes and events before the processor is told. Before the first
  // setup there is no context and nothing to drop.
  if (!state)
    if (process::Context* ctx = process_ctx.load()) {
      ctx->ResetParameterChanges();
      ctx->ClearAllEvents();
    }
  return processor->SetActive(state);
}

Error ComponentImpl::SetProcessing(bool state) {
  Observe("IAudioProcessor.setProcessing", state);
  // The processor is asked first if it follows the processing state. When it refuses, the flag and
  // the factory programs keep their previous state.
  if (auto* p = dynamic_cast<ProcessingStateProcessor*>(processor.get()))
    if (Error err = p->SetProcessing(state)) return err;
  processing.store(state);
  if (programs) programs->SetProcessing(state);
  return {};
}

// Empties the context for a new block. Clearing a vector keeps its capacity, so mapping can fill
// the lists again without allocating, and the bus views are emptied because their channels are
// gone.
void ComponentImpl::PrepareProcessContext(process::Context& ctx) {
  ctx.sample_rate = std::bit_cast<double>(sample_rate_bits.load());
  ctx.ResetParameterChanges();
  ctx.ClearAllEvents();
  ctx.input.clear();
  ctx.output.clear();
  if (ctx.buses) {
    for (auto& b : ctx.buses->input_buses) b.channels = {};
    for (auto& b : ctx.buses->output_buses) b.channels = {};
  }
}

void ComponentImpl::MapAudioBuffers(process::Context& ctx, const ProcessData& data) {
  if (!ctx.buses) return;
  // The length has to be set before this call, since it becomes the size of every mapped channel.
  const int n = ctx.NumSamples();
  AppendAudioBuffers(ctx.input, ctx.buses->input_buses, data.inputs, data.numInputs, n);
  AppendAudioBuffers(ctx.output, ctx.buses->output_buses, data.outputs, data.numOutputs, n);
}

// Gathers the whole block's events once into block_events, from which each later processor call is
// served by its own range.
void ComponentImpl::CollectInputEvents(IEventList* events) {
  midi::CollectInputEvents(
      block_events, EventListCount(events),
      [&](int32_t i, midi::HostEvent& e) { return EventListGet(events, i, &e); });
}

// Appends queue after queue, so offsets are ordered at best within one parameter. Queues with
// points at 0 and 100 and at 50 give 0, 100, 50, which is why Process sorts before splitting. Null
// queues and points that cannot be read are skipped.
void ComponentImpl::CollectParameterChanges(process::Context& ctx, IParameterChanges* changes) {
  const int32_t queues = ParameterChangesCount(changes);
  for (int32_t q = 0; q < queues; ++q) {
    IParamValueQueue* queue = ParameterChangesQueue(changes, q);
    if (!queue) continue;
    const uint32_t id = ParamQueueId(queue);
    const int32_t points = ParamQueueCount(queue);
    for (int32_t p = 0; p < points; ++p)
      if (ParamQueuePoint(queue, p, &scratch_offset, &scratch_value))
        ctx.AddParameterChange(id, scratch_value, scratch_offset);
  }
}

void ComponentImpl::ApplyParameterChanges(process::Context& ctx,
                                          std::span<const process::ParameterChange> group) {
  for (const process::ParameterChange& c : group) {
    // A program choice is handled by the factory programs alone. A value that gives no index is
    // dropped.
    if (programs && c.param_id == programs->List().parameter_id) {
      int32_t index;
      if (programs->Index(c.value, &index)) programs->ApplyIndex(index);
      continue;
    }
    ctx.ApplyParameterChange(c);
    // Only known parameters and finite values are reported, clamped to 0..1, so -0.5 is reported
    // as 0. The change itself was applied just above, before the processor hears of it.
    if (automation && std::isfinite(c.value) && ctx.Params() && ctx.Params()->Find(c.param_id))
      automation->AutomationParameterChanged(c.param_id, std::clamp(c.value, 0.0, 1.0));
  }
}

void ComponentImpl::SendOutputNotes(process::Context& ctx, int start, IEventList* list) {
  // With nowhere to send them, queued notes are cleared so that they do not pile up over the
  // following sub-blocks.
  if (!list || !note_output_bus || !note_output_bus->Active()) {
    ctx.ClearOutputEvents();
    return;
  }
  midi::DrainOutputNotes(ctx.Events(), output_events, start, ctx.NumSamples(),
                         [&](const midi::HostEvent& e) {
                           // The handler receives a const event while the host call takes a
                           // mutable one, so a copy in the component is passed.
                           scratch_event = e;
                           EventListAdd(list, &scratch_event);
                         });
}

// Makes the context look like a block of end - start samples for one processor call. The block's
// lists are parked in locals, the slices take their place, and Restore puts everything back on
// leaving.
void ComponentImpl::ProcessChunk(process::Context& ctx, int start, int end, IEventList* out_list) {
  const int block_length = ctx.NumSamples();
  ctx.SetNumSamples(end - start);
  process::MultiBusContext* multi = ctx.buses;
  std::vector<process::Channel> block_input, block_output;
  block_input.swap(ctx.input);
  block_output.swap(ctx.output);
  std::vector<process::BusBuffers> saved_in, saved_out;
  if (multi) {
    // The views can still be sliced although the channel lists were swapped out, since a swap
    // leaves the elements where they are.
    SliceBusBuffers(multi->input_buses, chunk_input_buses, chunk_input, start, end);
    SliceBusBuffers(multi->output_buses, chunk_output_buses, chunk_output, start, end);
    saved_in.swap(multi->input_buses);
    saved_out.swap(multi->output_buses);
    multi->input_buses.swap(chunk_input_buses);
    multi->output_buses.swap(chunk_output_buses);
  } else {
    chunk_input.clear();
    chunk_output.clear();
    SliceChannels(block_input, chunk_input, start, end);
    SliceChannels(block_output, chunk_output, start, end);
  }
  ctx.input.swap(chunk_input);
  ctx.output.swap(chunk_output);

  // Copied before the shift below, so the block's exact transport can be put back.
  const process::TransportInfo block_transport = ctx.transport;
  const bool shifted = start > 0 && ctx.transport.is_playing;
  // Runs on return and when an exception unwinds. It holds references to the locals above, so it
  // must be declared after them to be destroyed before them.
  struct Restore {
    ComponentImpl& c;
    process::Context& ctx;
    process::MultiBusContext* multi;
    std::vector<process::Channel>& block_input;
    std::vector<process::Channel>& block_output;
    std::vector<process::BusBuffers>& saved_in;
    std::vector<process::BusBuffers>& saved_out;
    const process::TransportInfo& transport;
    bool shifted;
    int block_length;
    ~Restore() {
      if (shifted) ctx.transport = transport;
      if (multi) {
        // The order matters: the slices return to the component's scratch first, leaving the
        // context's lists empty to receive the block's own. This also keeps the reserved storage
        // for the next sub-block.
        multi->input_buses.swap(c.chunk_input_buses);
        multi->output_buses.swap(c.chunk_output_buses);
        multi->input_buses.swap(saved_in);
        multi->output_buses.swap(saved_out);
      }
      ctx.input.swap(c.chunk_input);
      ctx.output.swap(c.chunk_output);
      ctx.input.swap(block_input);
      ctx.output.swap(block_output);
      ctx.SetNumSamples(block_length);
    }
  } restore{*this,    ctx,       multi,           block_input, block_output,
            saved_in, saved_out, block_transport, shifted,     block_length};

  midi::PublishInputEvents(block_events, start, end, ctx.Events().Input());
  // While playing, positions move on to the sub-block's first sample. With start at 240 and 12000
  // samples per beat, the musical time advances by 0.02; a stopped transport stays put.
  if (shifted) {
    ctx.transport.project_time_samples += start;
    if (ctx.transport.has_continuous_time) ctx.transport.continuous_time_samples += start;
    const double spb = ctx.transport.GetSamplesPerBeat(ctx.sample_rate);
    if (ctx.transport.has_musical_time && spb > 0) ctx.transport.project_time_music += start / spb;
  }
  processor->ProcessAudio(ctx);
  // Sent before Restore runs, while the context still has the sub-block's length; start tells
  // where the sub-block lies in the block.
  SendOutputNotes(ctx, start, out_list);
}

// Cuts the block at each distinct offset of the sorted changes. For 128 samples with changes at 0
// and 32, the first is applied at once, [0, 32) is processed, the second is applied, and [32, 128)
// follows as the tail.
void ComponentImpl::ProcessSampleAccurate(process::Context& ctx, IEventList* out_list) {
  const int n = ctx.NumSamples();
  auto changes = ctx.GetParameterChanges();
  int last = 0;
  for (size_t i = 0; i < changes.size();) {
    size_t j = i;
    while (j < changes.size() && changes[j].sample_offset == changes[i].sample_offset) ++j;
    // Changes beyond the block are applied after its last sample, so they affect the next block.
    // In a block of zero samples all changes are applied and no audio is processed.
    const int o = std::min(changes[i].sample_offset, n);
    if (last < o) {
      ProcessChunk(ctx, last, o, out_list);
      last = o;
    }
    for (size_t k = i; k < j; ++k)
      Observe("IAudioProcessor.process.parameter", changes[k].param_id, changes[k].sample_offset, 0,
              changes[k].value);
    ApplyParameterChanges(ctx, changes.subspan(i, j - i));
    i = j;
  }
  if (last < n) ProcessChunk(ctx, last, n, out_list);
}

// Runs one host block in a fixed order: clear the context, set its length, map transport, buffers,
// events and changes, then process whole or split.
Error ComponentImpl::Process(ProcessData* data) {
  if (!data) return Errorf("process: nil process data");
  // While processing is off the call succeeds without touching the buffers or events.
  if (!processing.load()) return {};
  // Loaded once and passed down, so the whole call works on one context.
  process::Context* ctx = process_ctx.load(std::memory_order_acquire);
  if (!ctx) return Errorf("process: processing not set up");
  Observe("IAudioProcessor.process", data->numSamples, data->numInputs, data->numOutputs);
  if (data->symbolicSampleSize != kSample32)
    return Errorf("process: host requested an unsupported sample size");
  PrepareProcessContext(*ctx);
  ctx->SetNumSamples(data->numSamples);
  UpdateTransport(ctx->transport, data->processContext);
  MapAudioBuffers(*ctx, *data);
  CollectInputEvents(data->inputEvents);
  CollectParameterChanges(*ctx, data->inputParameterChanges);
  // Comes after the host's changes are collected, because it is given them, and before any audio
  // of the block is processed.
  if (programs) programs->ApplyPending(ctx->GetParameterChanges());
  if (ctx->HasParameterChanges()) {
    ctx->SortParameterChanges();
    ProcessSampleAccurate(*ctx, data->outputEvents);
  } else {
    // Without changes the whole block is one range starting at 0, and none of the slicing is
    // needed.
    midi::PublishInputEvents(block_events, 0, ctx->NumSamples(), ctx->Events().Input());
    processor->ProcessAudio(*ctx);
    SendOutputNotes(*ctx, 0, data->outputEvents);
  }
  return {};
}

}  // namespace heddle
