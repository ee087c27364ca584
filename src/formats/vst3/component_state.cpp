// The state blob crosses the host's stream in one read or write; the controller's state is
// the same blob, since processor and controller are one object.
#include "formats/vst3/component.h"
#include "formats/vst3/host_stream.h"

namespace vst3::wrapper {

tresult Component::GetState(IBStream* stream) {
  if (!stream) return kResultFalse;
  auto blob = instance_->GetState();
  if (!blob) return kResultFalse;
  return ResultOf(HostStream(stream).Write(blob.value()));
}

tresult Component::SetState(IBStream* stream, const char* observed) {
  if (!stream) return kResultFalse;
  auto bytes = HostStream(stream).ReadAll();
  if (!bytes) return kResultFalse;
  if (observed) Observe(observed, static_cast<int64_t>(bytes.value().size()));
  return ResultOf(instance_->SetState(bytes.value()));
}

}  // namespace vst3::wrapper
