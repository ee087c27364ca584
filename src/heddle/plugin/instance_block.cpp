// The audio thread's path of one host block: mapping the host's buffers onto the bus
// views, splitting the block at the offsets of its parameter changes, and the events of
// each sub-block.
#include <algorithm>
#include <bit>
#include <cmath>

#include "heddle/midi/dispatch.h"
#include "heddle/param/registry.h"
#include "heddle/plugin/instance.h"
#include "heddle/programs/factory_programs.h"

namespace heddle {

namespace {

// The part [start, end) of each channel that reaches past start.
void SliceChannels(std::span<const process::Channel> from, std::vector<process::Channel>& to,
                   int start, int end) {
  // A channel that ends at or before start is skipped, which also keeps the unsigned subtraction
  // from wrapping. A 256-sample channel cut to [100, 300) gives 156 samples from offset 100.
  for (const process::Channel& c : from)
    if (c.size() > static_cast<size_t>(start))
      to.push_back(c.subspan(start, std::min(c.size(), static_cast<size_t>(end)) - start));
}

// Each view written here points into chunk's storage, so chunk needs capacity for the channels
// beforehand: a reallocation in mid-loop would leave the earlier views dangling. chunk_views is
// written by index and must already have as many entries as views.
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

// Loads the published context once and keeps it in block_, so that mapping, changes and RunBlock
// of this block share one context even if another is published meanwhile. A context must exist by
// then, since block_ is dereferenced untested.
void Instance::BeginBlock(int32_t num_samples) {
  block_ = context_.load(std::memory_order_acquire);
  process::Context& ctx = *block_;
  ctx.sample_rate = std::bit_cast<double>(sample_rate_bits_.load());
  ctx.ResetParameterChanges();
  ctx.ClearAllEvents();
  ctx.input.clear();
  ctx.output.clear();
  if (ctx.buses) {
    // The views point into the channel lists just cleared. Emptying them means that a bus the host
    // does not map this time has no channels instead of the last block's.
    for (auto& b : ctx.buses->input_buses) b.channels = {};
    for (auto& b : ctx.buses->output_buses) b.channels = {};
  }
  // Must come before MapAudioBus, which gives each channel this length.
  ctx.SetNumSamples(num_samples);
  ctx.transport = {};
  block_events_.clear();
}

// Takes a bus whole or not at all: its channels go to the end of the flat list and the bus view
// then spans exactly that stretch.
void Instance::MapAudioBus(bus::Direction direction, size_t index, int32_t num_channels,
                           float* const* buffers) {
  process::Context& ctx = *block_;
  if (!ctx.buses) return;
  const bool out = direction == bus::kOutput;
  std::vector<process::BusBuffers>& views = out ? ctx.buses->output_buses : ctx.buses->input_buses;
  std::vector<process::Channel>& channels = out ? ctx.output : ctx.input;
  if (index >= views.size()) return;
  process::BusBuffers& view = views[index];
  if (!view.bus_info->Active() || view.bus_info->channel_count != num_channels || !buffers) return;
  const size_t n = static_cast<size_t>(ctx.NumSamples());
  const size_t first = channels.size();
  // Stopping at capacity keeps the list from reallocating, which would allocate on the audio
  // thread and invalidate the views of buses mapped earlier.
  for (int32_t c = 0; c < num_channels && channels.size() < channels.capacity(); ++c)
    if (buffers[c]) channels.emplace_back(buffers[c], n);
  // A stereo bus with a null second pointer appends 1 channel, not 2, so the list is cut back to
  // first and the view stays empty.
  const size_t appended = channels.size() - first;
  if (appended == static_cast<size_t>(num_channels))
    view.channels = {channels.data() + first, appended};
  else
    channels.resize(first);
}

void Instance::RunBlock(BlockSink& sink) {
  process::Context& ctx = *block_;
  if (programs_) programs_->ApplyPending(ctx.GetParameterChanges());
  // Sorting comes first because ProcessSampleAccurate finds a group by comparing neighbouring
  // offsets. A block without changes goes to the processor in one call.
  if (ctx.HasParameterChanges()) {
    ctx.SortParameterChanges();
    ProcessSampleAccurate(sink);
    return;
  }
  midi::PublishInputEvents(block_events_, 0, ctx.NumSamples(), ctx.Events().Input());
  processor_->ProcessAudio(ctx);
  SendOutputNotes(0, sink);
}

// Alternates audio and changes so that each group takes effect at its offset. With 256 samples and
// changes at 64, 64 and 300, it processes [0, 64), applies two changes, processes [64, 256) and
// applies the third, leaving no tail.
void Instance::ProcessSampleAccurate(BlockSink& sink) {
  const int n = block_->NumSamples();
  auto changes = block_->GetParameterChanges();
  int last = 0;
  for (size_t i = 0; i < changes.size();) {
    size_t j = i;
    while (j < changes.size() && changes[j].sample_offset == changes[i].sample_offset) ++j;
    // An offset past the end counts as the end of the block. One at or below last produces no
    // audio first, so changes at 0 are in force from the first sample.
    const int o = std::min(changes[i].sample_offset, n);
    if (last < o) {
      ProcessChunk(last, o, sink);
      last = o;
    }
    for (size_t k = i; k < j; ++k) sink.ParameterChange(changes[k]);
    ApplyParameterChanges(changes.subspan(i, j - i));
    i = j;
  }
  if (last < n) ProcessChunk(last, n, sink);
}

void Instance::ApplyParameterChanges(std::span<const process::ParameterChange> group) {
  for (const process::ParameterChange& c : group) {
    // The program parameter selects a program and never reaches the ordinary setter below; a value
    // without an index changes nothing.
    if (programs_ && c.param_id == programs_->List().parameter_id) {
      if (std::optional<int32_t> index = programs_->Index(c.value)) programs_->ApplyIndex(*index);
      continue;
    }
    // Outputs are the processor's to write.
    param::Parameter* p = FindParameter(c.param_id);
    if (!p || p->IsOutput()) continue;
    p->SetNormalized(c.value);
    // The processor is told finite values only, held to 0..1: 1.2 arrives as 1.0, and NaN, which
    // clamp would let through, is not passed on.
    if (std::isfinite(c.value))
      processor_->AutomationParameterChanged(c.param_id, std::clamp(c.value, 0.0, 1.0));
  }
}

void Instance::SendOutputNotes(int start, BlockSink& sink) {
  process::Context& ctx = *block_;
  // Without an active note output the queued notes are discarded, so they cannot turn up in a
  // later sub-block.
  if (!note_output_bus_ || !note_output_bus_->Active()) {
    ctx.ClearOutputEvents();
    return;
  }
  midi::DrainOutputNotes(ctx.Events(), output_events_, start, ctx.NumSamples(),
                         [&](int32_t offset, const midi::Event& e) { sink.OutputNote(offset, e); });
}

// Narrows the block's context to [start, end) for one processor call and puts the whole
// block back afterwards, also when the processor faults. The sub-block's lists are the
// instance's scratch, sized at setup; the block's own are parked by swapping.
class Instance::SubBlock {
 public:
  SubBlock(Instance& in, int start, int end)
      : in_(in),
        ctx_(*in.block_),
        multi_(ctx_.buses),
        block_length_(ctx_.NumSamples()),
        transport_(ctx_.transport),
        shifted_(start > 0 && ctx_.transport.is_playing) {
    ctx_.SetNumSamples(end - start);
    // Swapping vectors keeps their element storage, so the bus views still point at valid channels
    // while they are sliced below.
    block_input_.swap(ctx_.input);
    block_output_.swap(ctx_.output);
    if (multi_) {
      SliceBusBuffers(multi_->input_buses, in.chunk_input_buses_, in.chunk_input_, start, end);
      SliceBusBuffers(multi_->output_buses, in.chunk_output_buses_, in.chunk_output_, start, end);
      // Afterwards the members hold the block's views, the context holds the slices and the
      // instance's scratch vectors are empty until the destructor returns their storage.
      block_in_buses_.swap(multi_->input_buses);
      block_out_buses_.swap(multi_->output_buses);
      multi_->input_buses.swap(in.chunk_input_buses_);
      multi_->output_buses.swap(in.chunk_output_buses_);
    } else {
      in.chunk_input_.clear();
      in.chunk_output_.clear();
      SliceChannels(block_input_, in.chunk_input_, start, end);
      SliceChannels(block_output_, in.chunk_output_, start, end);
    }
    ctx_.input.swap(in.chunk_input_);
    ctx_.output.swap(in.chunk_output_);
    if (shifted_) ShiftTransport(start);
  }

  // Undoes the swaps in reverse: the scratch goes back to the instance first, then the block's
  // lists return. In the other order the block's lists would end up in the scratch.
  ~SubBlock() {
    if (shifted_) ctx_.transport = transport_;
    if (multi_) {
      multi_->input_buses.swap(in_.chunk_input_buses_);
      multi_->output_buses.swap(in_.chunk_output_buses_);
      multi_->input_buses.swap(block_in_buses_);
      multi_->output_buses.swap(block_out_buses_);
    }
    ctx_.input.swap(in_.chunk_input_);
    ctx_.output.swap(in_.chunk_output_);
    ctx_.input.swap(block_input_);
    ctx_.output.swap(block_output_);
    ctx_.SetNumSamples(block_length_);
  }

  SubBlock(const SubBlock&) = delete;
  SubBlock& operator=(const SubBlock&) = delete;

 private:
  // The sample and musical positions move with the sub-block; bar, cycle and the rest stay.
  void ShiftTransport(int start) {
    process::TransportInfo& t = ctx_.transport;
    t.project_time_samples += start;
    if (t.has_continuous_time) t.continuous_time_samples += start;
    // With 24000 samples per beat, a start of 480 advances the musical position by 0.02. A rate of
    // zero or less leaves it alone and avoids the division.
    const double samples_per_beat = t.GetSamplesPerBeat(ctx_.sample_rate);
    if (t.has_musical_time && samples_per_beat > 0)
      t.project_time_music += start / samples_per_beat;
  }

  Instance& in_;
  // Members are initialized in declaration order, so ctx_ has to stay ahead of the members that
  // read it.
  process::Context& ctx_;
  process::MultiBusContext* multi_;
  const int block_length_;
  // The copy is taken before the shift; putting it back whole restores the floating-point
  // positions exactly, which subtracting might not.
  const process::TransportInfo transport_;
  const bool shifted_;
  std::vector<process::Channel> block_input_, block_output_;
  std::vector<process::BusBuffers> block_in_buses_, block_out_buses_;
};

void Instance::ProcessChunk(int start, int end, BlockSink& sink) {
  // Has to live until the notes are sent, because SendOutputNotes reads the sub-block's length
  // from the narrowed context.
  const SubBlock sub_block(*this, start, end);
  midi::PublishInputEvents(block_events_, start, end, block_->Events().Input());
  processor_->ProcessAudio(*block_);
  SendOutputNotes(start, sink);
}

}  // namespace heddle
