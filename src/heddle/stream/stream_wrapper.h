// Reading and writing a host's IBStream for the length of one host call.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/stream/host_stream.h"
#include "heddle/stream/stream_error.h"
#include "vst3/abi.h"

namespace heddle::stream {

// The most one call hands to the host, and the most a whole state may hold.
inline constexpr int32_t kMaxStreamCall = 0x7FFFFFFF;
inline constexpr int64_t kMaxStreamState = 268435456;

// Borrows the stream: never adds or releases a reference. Every operation fails with the
// nil-stream kind when the stream is null.
class StreamWrapper {
 public:
  explicit StreamWrapper(vst3::IBStream* stream) : stream(stream) {}

  // Up to buf.size() bytes (at most kMaxStreamCall); 0 at the end of the stream.
  int32_t Read(std::span<uint8_t> buf, Error& err);
  // On a short write returns the count the host reported, with the short-write kind.
  int32_t Write(std::span<const uint8_t> buf, Error& err);
  Result<int64_t> Seek(int64_t pos, int32_t mode);
  Result<int64_t> Tell();
  // Everything from the current position to the end, refused beyond kMaxStreamState.
  Result<std::vector<uint8_t>> ReadAll();

  vst3::IBStream* stream;

 private:
  Result<std::vector<uint8_t>> ReadAllChunked();
};

inline StreamWrapper NewStreamWrapper(vst3::IBStream* stream) {
  return StreamWrapper(stream);
}

}  // namespace heddle::stream
