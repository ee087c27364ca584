// A host's IBStream for the length of one host call, as the state code's reader and writer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/vst3/abi.h"
#include "heddle/core/error.h"
#include "heddle/state/io.h"

namespace vst3::wrapper {

// The most one call hands to the host, and the most a whole state may hold.
inline constexpr int32_t kMaxStreamCall = 0x7FFFFFFF;
inline constexpr int64_t kMaxStreamState = 268435456;

// "vst3: stream <op> failed with tresult 0x<code>", its cause the stream-failure kind.
heddle::Error StreamFailure(std::string_view op, tresult code);

// Borrows the stream: never adds or releases a reference. Every operation fails with the
// null-stream kind when the stream is null.
class HostStream : public heddle::state::Reader, public heddle::state::Writer {
 public:
  explicit HostStream(IBStream* stream) : stream_(stream) {}

  // Up to buf.size() bytes in one call (at most kMaxStreamCall); 0 at the end of the stream.
  heddle::Result<size_t> ReadSome(std::span<uint8_t> buf) override;
  // All of buf, in calls of at most kMaxStreamCall bytes; a call that writes less than it
  // was given is the short-write kind.
  heddle::Error Write(std::span<const uint8_t> buf) override;
  heddle::Result<int64_t> Seek(int64_t pos, int32_t mode);
  heddle::Result<int64_t> Tell();
  // Everything from the current position to the end, refused beyond kMaxStreamState.
  heddle::Result<std::vector<uint8_t>> ReadAll();

 private:
  heddle::Result<std::vector<uint8_t>> ReadAllChunked();

  IBStream* stream_;
};

}  // namespace vst3::wrapper
