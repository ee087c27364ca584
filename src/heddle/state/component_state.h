// A processor's state as one blob, for the component's getState and setState.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/plugin/processor.h"

namespace heddle::state {

// The processor's registry and, when it is a StatefulProcessor, its custom chunk.
// Errors read "get component state: ...".
Result<std::vector<uint8_t>> GetState(Processor* processor);
// Errors read "set component state: ..."; a processor without custom state reports
// kErrNoCustomLoader for a blob with a chunk, after applying its parameter values.
Error SetState(Processor* processor, std::span<const uint8_t> bytes);

}  // namespace heddle::state
