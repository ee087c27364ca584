/*
 * Builds stream errors as text and recovers the operation and code from that text. Both directions
 * share the same prefix and middle strings, so the writer and the parser must change together.
 */
#include "heddle/stream/stream_error.h"

#include <cstdio>

namespace heddle::stream {

namespace {
constexpr std::string_view kPrefix = "vst3: stream ";
constexpr std::string_view kMiddle = " failed with tresult 0x";

std::optional<StreamError> Parse(std::string_view text) {
  if (!text.starts_with(kPrefix)) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  size_t mid = text.find(kMiddle);
  if (mid == std::string_view::npos) return std::nullopt;
  std::string_view op = text.substr(0, mid);
  std::string_view hex = text.substr(mid + kMiddle.size());
  // NewStreamError pads the code to eight digits, so any other length is not its text.
  if (op.empty() || hex.size() != 8) return std::nullopt;
  uint32_t code = 0;
  for (char c : hex) {
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
    // Each digit moves the earlier ones up four bits. "FFFFFFFF" ends as 0xFFFFFFFF, which the
    // cast below turns into -1.
    code = code << 4 | digit;
  }
  return StreamError{std::string(op), static_cast<int32_t>(code)};
}
}  // namespace

Error NewStreamError(std::string_view op, vst3::tresult code) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(code));
  std::string text(kPrefix);
  text.append(op).append(kMiddle).append(hex);
  return Error::Message(std::move(text), Error::OfKind(ErrorKind::kStreamFailure));
}

std::optional<StreamError> AsStreamError(const Error& err) {
  for (const Error* e = &err; *e; e = &e->Cause()) {
    const Error& cause = e->Cause();
    // Only a message directly above a bare stream-failure kind is parsed; messages wrapped around
    // it are passed over on the way down the chain.
    if (e->Kind() != ErrorKind::kMessage || !cause || cause.Kind() != ErrorKind::kStreamFailure ||
        cause.Cause())
      continue;
    if (auto found = Parse(e->Text())) return found;
  }
  return std::nullopt;
}

}  // namespace heddle::stream
