/*
 * Builds whole reads on top of ReadSome, which may deliver fewer bytes than asked, and supplies
 * the in-memory reader and writer.
 */
#include "heddle/state/io.h"

#include <algorithm>
#include <cstring>

namespace heddle::state {

Error ReadExactly(Reader& r, std::span<uint8_t> buf) {
  // A source giving 4, 4 and 2 bytes fills a 10-byte buffer in three rounds. An empty buffer
  // succeeds without reading.
  for (size_t got = 0; got < buf.size();) {
    Result<size_t> n = r.ReadSome(buf.subspan(got));
    if (!n) return n.error();
    if (*n == 0) return Error::OfKind(ErrorKind::kShortRead);
    got += *n;
  }
  return {};
}

Result<std::vector<uint8_t>> ReadUpTo(Reader& r, size_t max) {
  std::vector<uint8_t> out;
  uint8_t chunk[4096];
  while (out.size() < max) {
    // Memory grows with the data that arrives, not with `max`; for 10000 the requests are at most
    // 4096, 4096 and 1808.
    const size_t want = std::min(sizeof chunk, max - out.size());
    Result<size_t> n = r.ReadSome({chunk, want});
    if (!n) return n.error();
    if (*n == 0) break;
    out.insert(out.end(), chunk, chunk + *n);
  }
  return out;
}

Result<size_t> BytesReader::ReadSome(std::span<uint8_t> buf) {
  const size_t n = std::min(buf.size(), Remaining());
  // Skips memcpy for empty spans, whose data pointer may be null.
  if (n > 0) std::memcpy(buf.data(), data_.data() + pos_, n);
  pos_ += n;
  return n;
}

Error BufferWriter::Write(std::span<const uint8_t> buf) {
  bytes.insert(bytes.end(), buf.begin(), buf.end());
  return {};
}

}  // namespace heddle::state
