// State entry points: the whole blob crosses the host's stream in one read or write.
#include "heddle/plugin/wrapper.h"
#include "heddle/programs/factory_programs.h"
#include "heddle/state/component_state.h"
#include "heddle/stream/stream_wrapper.h"

using namespace vst3;

namespace heddle {

namespace {

// The processor is serialized into memory first, and the host's stream is touched only once that
// has worked, so a failed save leaves the stream unwritten. A null stream is refused, and a write
// error reaches the host through ResultOf.
tresult GetState(componentWrapper& w, IBStream* stream) {
  if (!stream) return kResultFalse;
  auto blob = state::GetState(w.component->processor.get());
  if (!blob) return kResultFalse;
  stream::StreamWrapper s(stream);
  Error err;
  s.Write(blob.value(), err);
  return ResultOf(err);
}

// `observed` names the host call to report with the length read, when there is one.
tresult SetState(componentWrapper& w, IBStream* stream, const char* observed = nullptr) {
  if (!stream) return kResultFalse;
  stream::StreamWrapper s(stream);
  auto bytes = s.ReadAll();
  if (!bytes) return kResultFalse;
  if (observed) w.component->Observe(observed, static_cast<int64_t>(bytes.value().size()));
  Processor* p = w.component->processor.get();
  auto* latency = dynamic_cast<LatencyChangeProcessor*>(p);
  // Latency has to be read before the load, since the load may change it. A processor that is null
  // or no LatencyChangeProcessor leaves `latency` null, which also skips the comparison below;
  // state::SetState then turns a null processor into an error.
  const int32_t before = latency ? p->GetLatencySamples() : 0;
  if (state::SetState(p, bytes.value())) return kResultFalse;
  // A program chosen earlier but still waiting for the audio thread would otherwise be applied
  // over the values just loaded.
  if (w.component->programs) w.component->programs->DropPending();
  if (latency && p->GetLatencySamples() != before) NotifyLatencyChanged(w);
  return kResultOk;
}

// kResultFalse is both the fallback given to Contain and the answer for a handle without a
// wrapper, so `body` runs only with a live reference.
template <typename F>
tresult WithWrapper(const char* entry_point, Handle h, F&& body) {
  return Contain(entry_point, kResultFalse, [&] {
    componentWrapper* w = GetComponent(h);
    return w ? body(*w) : kResultFalse;
  });
}

}  // namespace

tresult BridgeComponentGetState(Handle h, IBStream* stream) {
  return WithWrapper("bridgeComponentGetState", h, [&](componentWrapper& w) {
    w.component->Observe("IComponent.getState");
    return GetState(w, stream);
  });
}

tresult BridgeComponentSetState(Handle h, IBStream* stream) {
  return WithWrapper("bridgeComponentSetState", h, [&](componentWrapper& w) {
    return SetState(w, stream, "IComponent.setState");
  });
}

tresult BridgeEditControllerSetComponentState(Handle h, IBStream* stream) {
  return WithWrapper("bridgeEditControllerSetComponentState", h, [&](componentWrapper& w) {
    w.component->Observe("IEditController.setComponentState");
    return SetState(w, stream);
  });
}

// Yields the same blob as the component's getState, because both serialize the one processor; the
// controller adds no state of its own.
tresult BridgeEditControllerGetState(Handle h, IBStream* stream) {
  return WithWrapper("bridgeEditControllerGetState", h, [&](componentWrapper& w) {
    w.component->Observe("IEditController.getState");
    return GetState(w, stream);
  });
}

tresult BridgeEditControllerSetState(Handle h, IBStream* stream) {
  return WithWrapper("bridgeEditControllerSetState", h, [&](componentWrapper& w) {
    w.component->Observe("IEditController.setState");
    return SetState(w, stream);
  });
}

}  // namespace heddle
