#include "heddle/plugin/component.h"

#include "heddle/plugin/handle_registry.h"
#include "heddle/process/context.h"
#include "heddle/programs/factory_programs.h"

namespace heddle {

namespace {
HandleRegistry<componentWrapper>& components() {
  static HandleRegistry<componentWrapper> registry;
  return registry;
}
}  // namespace

uint64_t registerComponent(componentWrapper* wrapper) {
  uint64_t id = components().add(wrapper);
  wrapper->id = id;
  return id;
}
componentWrapper* unregisterComponent(uint64_t id) {
  return components().remove(id);
}
componentWrapper* getComponent(uint64_t id) {
  return components().get(id);
}

componentImpl::componentImpl(std::unique_ptr<Processor> p) : processor(std::move(p)) {
  hostCallObserver = dynamic_cast<HostCallObserver*>(processor.get());
  automation = dynamic_cast<AutomationParameterProcessor*>(processor.get());
  publishContext(std::make_unique<process::Context>(maxBlockSize, processor->GetParameters(),
                                                    process::kInitialChangeCapacity));
}

componentImpl::~componentImpl() = default;

void componentImpl::publishContext(std::unique_ptr<process::Context> ctx) {
  processCtx.store(ctx.get(), std::memory_order_release);
  retiredCtx = std::move(currentCtx);
  currentCtx = std::move(ctx);
}

Error componentImpl::Initialize(vst3::FUnknown*) {
  observe("IComponent.initialize");
  if (Error err = processor->Initialize(48000.0, maxBlockSize)) return err;
  busConfig = processor->GetBuses();
  return {};
}

Error componentImpl::Terminate() {
  observe("IComponent.terminate");
  auto* t = dynamic_cast<TerminatingProcessor*>(processor.get());
  if (!t) return {};
  std::lock_guard lock(mu);
  if (terminated) return {};
  if (Error err = t->Terminate()) return err;
  terminated = true;
  return {};
}

Error componentImpl::SetIOMode(int32_t mode) {
  observe("IComponent.setIoMode", mode);
  return {};
}

}  // namespace heddle
