// State entry points: the whole blob crosses the host's stream in one read or write.
#include "heddle/plugin/wrapper.h"
#include "heddle/programs/factory_programs.h"
#include "heddle/state/component_state.h"
#include "heddle/stream/stream_wrapper.h"

using namespace vst3;

namespace heddle {

namespace {

tresult getState(componentWrapper& w, IBStream* stream) {
  if (!stream) return kResultFalse;
  auto blob = state::GetState(w.component->processor.get());
  if (!blob) return kResultFalse;
  stream::StreamWrapper s(stream);
  Error err;
  s.Write(blob.value(), err);
  return resultOf(err);
}

// `observed` names the host call to report with the length read, when there is one.
tresult setState(componentWrapper& w, IBStream* stream, const char* observed = nullptr) {
  if (!stream) return kResultFalse;
  stream::StreamWrapper s(stream);
  auto bytes = s.ReadAll();
  if (!bytes) return kResultFalse;
  if (observed) w.component->observe(observed, static_cast<int64_t>(bytes.value().size()));
  Processor* p = w.component->processor.get();
  auto* latency = dynamic_cast<LatencyChangeProcessor*>(p);
  const int32_t before = latency ? p->GetLatencySamples() : 0;
  if (state::SetState(p, bytes.value())) return kResultFalse;
  if (w.component->programs) w.component->programs->dropPending();
  if (latency && p->GetLatencySamples() != before) notifyLatencyChanged(w);
  return kResultOk;
}

template <typename F>
tresult withWrapper(const char* entryPoint, Handle h, F&& body) {
  return contain(entryPoint, kResultFalse, [&] {
    componentWrapper* w = getComponent(h);
    return w ? body(*w) : kResultFalse;
  });
}

}  // namespace

tresult bridgeComponentGetState(Handle h, IBStream* stream) {
  return withWrapper("bridgeComponentGetState", h, [&](componentWrapper& w) {
    w.component->observe("IComponent.getState");
    return getState(w, stream);
  });
}

tresult bridgeComponentSetState(Handle h, IBStream* stream) {
  return withWrapper("bridgeComponentSetState", h, [&](componentWrapper& w) {
    return setState(w, stream, "IComponent.setState");
  });
}

tresult bridgeEditControllerSetComponentState(Handle h, IBStream* stream) {
  return withWrapper("bridgeEditControllerSetComponentState", h, [&](componentWrapper& w) {
    w.component->observe("IEditController.setComponentState");
    return setState(w, stream);
  });
}

tresult bridgeEditControllerGetState(Handle h, IBStream* stream) {
  return withWrapper("bridgeEditControllerGetState", h, [&](componentWrapper& w) {
    w.component->observe("IEditController.getState");
    return getState(w, stream);
  });
}

tresult bridgeEditControllerSetState(Handle h, IBStream* stream) {
  return withWrapper("bridgeEditControllerSetState", h, [&](componentWrapper& w) {
    w.component->observe("IEditController.setState");
    return setState(w, stream);
  });
}

}  // namespace heddle
