/*
 * Runs one plug-in instance for a format wrapper: it owns the processor and the host notifier and
 * carries the host's lifecycle, state and parameter calls between them. Create builds the
 * instance, Initialize learns the buses, and SetupProcessing sizes a context for the block length
 * before blocks run. A context is published through an atomic pointer, while set-up, activation
 * and termination take a mutex. Changes the host must hear of, such as a new latency or an applied
 * program, go out through the notifier.
 */
#include "heddle/plugin/instance.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "heddle/editor/editor.h"
#include "heddle/param/registry.h"
#include "heddle/programs/factory_programs.h"
#include "heddle/state/manager.h"

namespace heddle {

namespace {

// Every block may carry this many input events; more are dropped.
constexpr size_t kMaxBlockEvents = 16384;
constexpr int kMinOutputNotes = 128;
// Channel room of the block lists without a bus configuration.
constexpr size_t kUnconfiguredChannels = 64;

}  // namespace

Result<std::shared_ptr<Instance>> Instance::Create(std::unique_ptr<Processor> processor,
                                                   std::unique_ptr<HostNotifier> host) {
  // Shared ownership must exist from the start: CreateEditor takes a weak reference, which would
  // be empty for an instance that no shared_ptr holds.
  std::shared_ptr<Instance> instance(new Instance(std::move(processor), std::move(host)));
  Processor& p = *instance->processor_;
  if (std::optional<programs::FactoryProgramList> list = p.FactoryPrograms()) {
    auto programs = programs::RegisterFactoryPrograms(std::move(*list), p, p.GetParameters());
    if (!programs) return programs.error();
    instance->programs_ = std::move(programs.value());
  }
  // The processor lives inside the instance, so the notifier cannot outlive what it names.
  p.SetLatencyChangeNotifier([raw = instance.get()] { raw->Host().LatencyChanged(); });
  return instance;
}

// A null host is replaced by the silent base notifier, so host_ can be called without a check. The
// processor must not be null.
Instance::Instance(std::unique_ptr<Processor> processor, std::unique_ptr<HostNotifier> host)
    : processor_(std::move(processor)),
      host_(host ? std::move(host) : std::make_unique<HostNotifier>()) {
  PublishContext(std::make_unique<process::Context>(max_block_size_, processor_->GetParameters(),
                                                    process::kInitialChangeCapacity));
}

Instance::~Instance() = default;

param::Parameter* Instance::FindParameter(uint32_t id) const {
  param::Registry* registry = processor_->GetParameters();
  return registry ? registry->Find(id) : nullptr;
}

void Instance::PublishContext(std::unique_ptr<process::Context> context) {
  // The replaced context is only retired, so a block still using it keeps valid memory until the
  // next publication frees it.
  context_.store(context.get(), std::memory_order_release);
  retired_context_ = std::move(current_context_);
  current_context_ = std::move(context);
}

Error Instance::Initialize() {
  if (Error err = processor_->Initialize(kInitialSampleRate, max_block_size_)) return err;
  buses_ = processor_->GetBuses();
  return {};
}

Error Instance::Terminate() {
  std::lock_guard lock(mu_);
  if (terminated_) return {};
  if (Error err = processor_->Terminate()) return err;
  terminated_ = true;
  return {};
}

Error Instance::SetupProcessing(double sample_rate, int32_t max_samples_per_block) {
  std::lock_guard lock(mu_);
  // Stored as the double's 64-bit pattern; a reader must bit_cast it back.
  sample_rate_bits_.store(std::bit_cast<uint64_t>(sample_rate));
  if (max_samples_per_block > 0) max_block_size_ = max_samples_per_block;
  if (Error err = processor_->Initialize(sample_rate, max_block_size_))
    return Errorf("setup processing: initialize processor: %w", err);
  if (!buses_) buses_ = processor_->GetBuses();
  auto context = std::make_unique<process::Context>(max_block_size_, processor_->GetParameters());
  // Room is reserved before the context is published, so the audio thread meets lists that already
  // have their capacity and need not allocate within it.
  ReserveBlockRoom(*context);
  PublishContext(std::move(context));
  return {};
}

void Instance::ReserveBlockRoom(process::Context& context) {
  context.Events().ReserveInputEvents(kMaxBlockEvents);
  block_events_.reserve(kMaxBlockEvents);
  if (!buses_) {
    context.input.reserve(kUnconfiguredChannels);
    context.output.reserve(kUnconfiguredChannels);
    chunk_input_.reserve(kUnconfiguredChannels);
    chunk_output_.reserve(kUnconfiguredChannels);
    return;
  }
  auto multi = std::make_unique<process::MultiBusContext>();
  // The context is on the heap, so this address stays good when its unique_ptr is moved into
  // PublishContext.
  multi->context = &context;
  multi->bus_config = buses_;
  size_t channels[2] = {0, 0};
  for (const bus::Info& b : buses_->AudioBuses()) {
    const bool out = b.direction == bus::kOutput;
    (out ? multi->output_infos : multi->input_infos).push_back(b);
    // Slot 0 counts inputs and slot 1 outputs: a stereo input bus and a mono one give channels[0]
    // = 3. A negative count adds nothing.
    channels[out] += static_cast<size_t>(std::max(b.channel_count, 0));
  }
  // The buses point at elements of the info lists, so those lists must be complete first; a later
  // push_back could move the elements and leave the pointers dangling.
  for (const bus::Info& info : multi->input_infos) multi->input_buses.push_back({{}, &info});
  for (const bus::Info& info : multi->output_infos) multi->output_buses.push_back({{}, &info});
  context.input.reserve(channels[0]);
  context.output.reserve(channels[1]);
  chunk_input_.reserve(channels[0]);
  chunk_output_.reserve(channels[1]);
  chunk_input_buses_.assign(multi->input_buses.size(), {});
  chunk_output_buses_.assign(multi->output_buses.size(), {});
  context.buses = multi.get();
  context.multi_bus = std::move(multi);

  note_output_bus_ = buses_->GetBusInfo(bus::kEvent, bus::kOutput, 0);
  if (note_output_bus_) {
    // A processor that asks for 40 events still gets room for 128; one that asks for 500 gets 500.
    const int notes = std::max(processor_->OutputEventCapacity(max_block_size_), kMinOutputNotes);
    context.ReserveOutputEvents(static_cast<size_t>(notes));
    output_events_.reserve(static_cast<size_t>(notes));
  }
}

Error Instance::SetActive(bool active) {
  std::lock_guard lock(mu_);
  // The event queues are the audio thread's alone; every block empties them first.
  if (!active)
    if (process::Context* context = context_.load()) context->ResetParameterChanges();
  return processor_->SetActive(active);
}

// Switches the processor off and on again directly and drops both results; parameter changes
// queued in the context stay.
void Instance::Reset() {
  (void)processor_->SetActive(false);
  (void)processor_->SetActive(true);
}

Error Instance::SetProcessing(bool processing) {
  // The processor goes first: if it refuses, the flag and the programs keep their previous state.
  if (Error err = processor_->SetProcessing(processing)) return err;
  processing_.store(processing);
  if (programs_) programs_->SetProcessing(processing);
  return {};
}

namespace {

// GetState and SetState both build their manager here, so custom data is written and read under
// the same condition. The callbacks hold the processor by reference, so the manager must not
// outlive it.
Result<state::Manager> ManagerFor(Processor& processor) {
  param::Registry* registry = processor.GetParameters();
  if (!registry) return Errorf("processor has no parameter registry");
  state::Manager m(registry);
  if (processor.HasCustomState()) {
    m.SetCustomSaveFunc([&processor](state::Writer& w) { return processor.SaveCustomState(w); });
    m.SetCustomLoadFunc([&processor](state::Reader& r) { return processor.LoadCustomState(r); });
  }
  return m;
}

}  // namespace

Result<std::vector<uint8_t>> Instance::GetState() const {
  Result<state::Manager> m = ManagerFor(*processor_);
  if (!m) return Errorf("get component state: %w", m.error());
  state::BufferWriter out;
  if (Error err = m->Save(out)) return Errorf("get component state: %w", err);
  return std::move(out.bytes);
}

Error Instance::SetState(std::span<const uint8_t> bytes) {
  Result<state::Manager> m = ManagerFor(*processor_);
  if (!m) return Errorf("set component state: %w", m.error());
  // Read before the load, since the host is told only if the loaded state changes the latency.
  const int32_t latency = processor_->GetLatencySamples();
  state::BytesReader in(bytes);
  if (Error err = m->Load(in)) return Errorf("set component state: %w", err);
  // A program chosen from the controller before the load must not override loaded values.
  if (programs_) programs_->DropPending();
  if (processor_->GetLatencySamples() != latency) host_->LatencyChanged();
  return {};
}

Error Instance::SetParamNormalized(uint32_t id, double value) {
  if (programs_ && id == programs_->List().parameter_id) {
    Error err = programs_->SelectFromController(value);
    ReportAppliedPrograms();
    return err;
  }
  param::Parameter* p = FindParameter(id);
  if (!p || p->IsOutput()) return Error::OfKind(ErrorKind::kInvalidArgument);
  // NaN would pass through clamp unchanged, so it stops here and counts as success. After this,
  // 1.7 becomes 1.0 and -0.2 becomes 0.0, and the processor hears the clamped value.
  if (!std::isfinite(value)) return {};
  value = std::clamp(value, 0.0, 1.0);
  p->SetNormalized(value);
  processor_->ControllerParameterChanged(id, value);
  return {};
}

// Can reach ParamValuesChanged, so call it only from the thread the host uses for the controller.
void Instance::ReportAppliedPrograms() {
  if (programs_ && programs_->TakeApplied()) host_->ParamValuesChanged();
}

std::unique_ptr<editor::EditorView> Instance::CreateEditor(EditorFactory make,
                                                           editor::ResizeFunc resize,
                                                           editor::StartTimerFunc start_timer) {
  param::Registry* registry = processor_->GetParameters();
  if (!make || !registry) return nullptr;
  // Weak, so an editor that outlives the instance neither keeps it alive nor reaches a dead one.
  // While mark_dirty runs, its lock holds the instance.
  const std::weak_ptr<Instance> self = weak_from_this();
  auto mark_dirty = [self] {
    const std::shared_ptr<Instance> live = self.lock();
    return live ? live->Host().MarkDirty() : Error::OfKind(ErrorKind::kNotImplemented);
  };
  // This object ends with the call, so the factory must copy whatever the view needs later.
  const editor::EditorContext context(std::make_shared<editor::EditorParameters>(self),
                                      std::move(resize), std::move(start_timer), mark_dirty);
  return make(context, *registry);
}

}  // namespace heddle
