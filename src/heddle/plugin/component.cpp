/*
 * Builds a plug-in instance around its processor, drives its start-up and shut-down, and maps
 * numeric handles to registered wrappers. Construction publishes a first processing context, so
 * one exists before the host initializes anything. Initialize then readies the processor and picks
 * up its buses. Handles go through one process-wide registry that stores the wrapper pointers
 * without owning them.
 */
#include "heddle/plugin/component.h"

#include "heddle/plugin/handle_registry.h"
#include "heddle/process/context.h"
#include "heddle/programs/factory_programs.h"

namespace heddle {

namespace {
HandleRegistry<componentWrapper>& Components() {
  static HandleRegistry<componentWrapper> registry;
  return registry;
}
}  // namespace

uint64_t RegisterComponent(componentWrapper* wrapper) {
  uint64_t id = Components().Add(wrapper);
  wrapper->id = id;
  return id;
}
componentWrapper* UnregisterComponent(uint64_t id) {
  return Components().Remove(id);
}
componentWrapper* GetComponent(uint64_t id) {
  return Components().get(id);
}

ComponentImpl::ComponentImpl(std::unique_ptr<Processor> p) : processor(std::move(p)) {
  // A processor without the interface leaves a null pointer here, which Observe tests before it
  // calls.
  host_call_observer = dynamic_cast<HostCallObserver*>(processor.get());
  automation = dynamic_cast<AutomationParameterProcessor*>(processor.get());
  PublishContext(std::make_unique<process::Context>(max_block_size, processor->GetParameters(),
                                                    process::kInitialChangeCapacity));
}

ComponentImpl::~ComponentImpl() = default;

void ComponentImpl::PublishContext(std::unique_ptr<process::Context> ctx) {
  // With A retired and B current, publishing C frees A and keeps B alive as the retired one.
  process_ctx.store(ctx.get(), std::memory_order_release);
  retired_ctx = std::move(current_ctx);
  current_ctx = std::move(ctx);
}

Error ComponentImpl::Initialize(vst3::FUnknown*) {
  Observe("IComponent.initialize");
  if (Error err = processor->Initialize(48000.0, max_block_size)) return err;
  bus_config = processor->GetBuses();
  return {};
}

Error ComponentImpl::Terminate() {
  Observe("IComponent.terminate");
  auto* t = dynamic_cast<TerminatingProcessor*>(processor.get());
  if (!t) return {};
  std::lock_guard lock(mu);
  if (terminated) return {};
  if (Error err = t->Terminate()) return err;
  // Set only after success, so a failed Terminate can be tried again.
  terminated = true;
  return {};
}

Error ComponentImpl::SetIOMode(int32_t mode) {
  Observe("IComponent.setIoMode", mode);
  return {};
}

}  // namespace heddle
