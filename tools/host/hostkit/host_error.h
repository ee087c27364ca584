// Failures of host-side calls, with the plug-in's result code spelled out.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/vst3/abi.h"

namespace hostkit {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "kResultFalse (1)", "kNoInterface (-1)", "result 42".
std::string ResultText(vst3::tresult result);

// Text for a message, in double quotes, with control bytes, quotes and backslashes escaped:
// "a\tb\x01".
std::string Quoted(std::string_view text);

// Throws HostError "<call> returned <ResultText>" unless result is kResultOk.
void Check(vst3::tresult result, std::string_view call);

}  // namespace hostkit
