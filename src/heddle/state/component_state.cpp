/*
 * Saves and loads a processor's state by building a Manager for each call and running it over a
 * memory buffer. Both directions share ManagerFor, so they agree on the registry and on whether
 * custom state takes part. Errors gain a prefix naming the direction.
 */
#include "heddle/state/component_state.h"

#include "heddle/state/manager.h"

namespace heddle::state {

namespace {

Result<Manager> ManagerFor(Processor* processor) {
  if (!processor) return Errorf("component has no processor");
  param::Registry* registry = processor->GetParameters();
  if (!registry) return Errorf("processor has no parameter registry");
  Manager m = NewManager(registry);
  if (auto* stateful = dynamic_cast<StatefulProcessor*>(processor)) {
    // The callbacks hold a plain pointer to the processor, so it must outlive the Manager; here
    // each Manager ends with the call that made it.
    m.SetCustomSaveFunc([stateful](Writer& w) { return stateful->SaveCustomState(w); });
    m.SetCustomLoadFunc([stateful](Reader& r) { return stateful->LoadCustomState(r); });
  }
  return m;
}

}  // namespace

Result<std::vector<uint8_t>> GetState(Processor* processor) {
  Result<Manager> m = ManagerFor(processor);
  if (!m) return Errorf("get component state: %w", m.error());
  BufferWriter out;
  if (Error err = m->Save(out)) return Errorf("get component state: %w", err);
  // Reached only after a complete save, so callers never get a partial blob. The explicit move
  // avoids copying, as a member is not moved implicitly on return.
  return std::move(out.bytes);
}

Error SetState(Processor* processor, std::span<const uint8_t> bytes) {
  Result<Manager> m = ManagerFor(processor);
  if (!m) return Errorf("set component state: %w", m.error());
  BytesReader in(bytes);
  if (Error err = m->Load(in)) return Errorf("set component state: %w", err);
  return {};
}

}  // namespace heddle::state
