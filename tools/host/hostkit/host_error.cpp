#include "hostkit/host_error.h"

namespace hostkit {

std::string ResultText(vst3::tresult result) {
  const char* name = nullptr;
  switch (result) {
    case vst3::kResultOk:
      name = "kResultOk";
      break;
    case vst3::kResultFalse:
      name = "kResultFalse";
      break;
    case vst3::kInvalidArgument:
      name = "kInvalidArgument";
      break;
    case vst3::kNotImplemented:
      name = "kNotImplemented";
      break;
    case vst3::kInternalError:
      name = "kInternalError";
      break;
    case vst3::kNotInitialized:
      name = "kNotInitialized";
      break;
    case vst3::kOutOfMemory:
      name = "kOutOfMemory";
      break;
    case vst3::kNoInterface:
      name = "kNoInterface";
      break;
    default:
      return "result " + std::to_string(result);
  }
  return std::string(name) + " (" + std::to_string(result) + ")";
}

void Check(vst3::tresult result, std::string_view call) {
  if (result != vst3::kResultOk)
    throw HostError(std::string(call) + " returned " + ResultText(result));
}

}  // namespace hostkit
