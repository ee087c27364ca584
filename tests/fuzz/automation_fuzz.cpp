// The automation-file reader over any text: lines it takes have a time of seconds >= 0 that
// falls on a frame; others are refused with a message.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "hostkit/automation.h"
#include "hostkit/host_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    for (const hostkit::AutomationLine& line :
         hostkit::ParseAutomation({reinterpret_cast<const char*>(data), size})) {
      if (!(line.seconds >= 0) || !std::isfinite(line.seconds) || line.value.empty()) std::abort();
      hostkit::FrameAt(line.seconds, 48000);
    }
  } catch (const hostkit::HostError&) {
  }
  return 0;
}
