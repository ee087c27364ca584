// A failure reported by a host stream: which call failed and the code it returned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "heddle/core/error.h"
#include "vst3/abi.h"

namespace heddle::stream {

struct StreamError {
  std::string op;  // "read", "write", "seek" or "tell"
  int32_t code = 0;
};

// "vst3: stream <op> failed with tresult 0x<code>", caused by the stream-failure kind.
Error NewStreamError(std::string_view op, vst3::tresult code);

// The stream failure in err's cause chain, if there is one. The error record carries
// nothing but its text and cause, so the fields are recovered from the text, which only
// NewStreamError gives that shape.
std::optional<StreamError> AsStreamError(const Error& err);

}  // namespace heddle::stream
