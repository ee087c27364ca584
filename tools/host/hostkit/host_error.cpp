/*
 * Turns result codes and raw text into readable messages and raises failed calls as HostError.
 * Check joins the caller's label with ResultText; Quoted stands on its own.
 */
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

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass for a control byte
    // below; unsigned, it is copied through, so UTF-8 text stays intact.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Newline has no short form here: 0x0A splits into 0 and 10 and comes out as \x0a.
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void Check(vst3::tresult result, std::string_view call) {
  if (result != vst3::kResultOk)
    throw HostError(std::string(call) + " returned " + ResultText(result));
}

}  // namespace hostkit
