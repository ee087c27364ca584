#include "heddle/stream/stream_io.h"

#include <algorithm>

namespace heddle::stream {

size_t StreamReader::Read(std::span<uint8_t> buf, Error& err) {
  if (buf.empty()) return 0;
  int32_t n = stream_.Read(buf, err);
  if (!err && n == 0) err = state::kErrEof;
  return static_cast<size_t>(n);
}

size_t StreamWriter::Write(std::span<const uint8_t> buf, Error& err) {
  size_t done = 0;
  while (done < buf.size()) {
    int32_t n = stream_.Write(buf.subspan(done), err);
    // A host that claims more than it was given still wrote no more than this buffer.
    if (n > 0) done += std::min(static_cast<size_t>(n), buf.size() - done);
    if (err) break;
  }
  return done;
}

}  // namespace heddle::stream
