/*
 * Turns the host's C-style stream table into calls that return a Result or an Error. ReadSome and
 * Write clamp the size of each host call and check the count that comes back. ReadAll measures the
 * rest of the stream with Tell and Seek, then fills one buffer through ReadSome; when the stream
 * cannot be measured, ReadAllChunked collects the bytes piece by piece instead. Each public
 * operation tests the borrowed pointer before it touches the table.
 */
#include "formats/vst3/host_stream.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vst3::wrapper {

using heddle::Error;
using heddle::ErrorKind;
using heddle::Result;

namespace {

// Without the clamp, a size beyond the int32_t range would change value in the cast: 3221225472
// bytes become a request for 2147483647.
int32_t ClampedLength(size_t n) {
  return static_cast<int32_t>(std::min(n, static_cast<size_t>(kMaxStreamCall)));
}

Error NullStream() {
  return Error::OfKind(ErrorKind::kNullStream);
}

}  // namespace

Error StreamFailure(std::string_view op, tresult code) {
  char hex[9];
  // Eight hex digits and the terminator fill the nine bytes exactly; the unsigned cast prints a
  // code of -1 as FFFFFFFF.
  std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(code));
  std::string text = "vst3: stream ";
  text.append(op).append(" failed with tresult 0x").append(hex);
  return Error::Message(std::move(text), Error::OfKind(ErrorKind::kStreamFailure));
}

Result<size_t> HostStream::ReadSome(std::span<uint8_t> buf) {
  if (!stream_) return NullStream();
  if (buf.empty()) return size_t{0};
  const int32_t want = ClampedLength(buf.size());
  int32_t got = 0;
  if (tresult r = stream_->vtbl->read(stream_, buf.data(), want, &got); r != kResultOk)
    return StreamFailure("read", r);
  // A count beyond what was asked would claim bytes the buffer never received.
  if (got < 0 || got > want) return Error::OfKind(ErrorKind::kInvalidLength);
  return static_cast<size_t>(got);
}

Error HostStream::Write(std::span<const uint8_t> buf) {
  if (!stream_) return NullStream();
  // An empty buffer succeeds without a host call. One of 3221225472 bytes takes two calls, of
  // 2147483647 and 1073741825 bytes.
  while (!buf.empty()) {
    const int32_t want = ClampedLength(buf.size());
    int32_t wrote = 0;
    // The table takes a mutable pointer, but a stream's write only reads the buffer.
    void* data = const_cast<uint8_t*>(buf.data());
    if (tresult r = stream_->vtbl->write(stream_, data, want, &wrote); r != kResultOk)
      return StreamFailure("write", r);
    if (wrote != want) return Error::OfKind(ErrorKind::kShortWrite);
    buf = buf.subspan(static_cast<size_t>(want));
  }
  return {};
}

Result<int64_t> HostStream::Seek(int64_t pos, int32_t mode) {
  if (!stream_) return NullStream();
  int64_t result = 0;
  if (tresult r = stream_->vtbl->seek(stream_, pos, mode, &result); r != kResultOk)
    return StreamFailure("seek", r);
  return result;
}

Result<int64_t> HostStream::Tell() {
  if (!stream_) return NullStream();
  int64_t pos = 0;
  if (tresult r = stream_->vtbl->tell(stream_, &pos); r != kResultOk)
    return StreamFailure("tell", r);
  return pos;
}

Result<std::vector<uint8_t>> HostStream::ReadAll() {
  if (!stream_) return NullStream();
  Result<int64_t> start = Tell();
  if (!start) return ReadAllChunked();
  Result<int64_t> end = Seek(0, kSeekEnd);
  if (!end) return ReadAllChunked();

  const int64_t len = *end - *start;
  if (len <= 0) {
    // Measuring moved the position to the end, so it is put back even when there is nothing to
    // read.
    if (Result<int64_t> back = Seek(*start, kSeekSet); !back) return back.error();
    return std::vector<uint8_t>{};
  }
  // Tested before the allocation, so a huge length reported by the host costs no memory.
  if (len > kMaxStreamState) return Error::OfKind(ErrorKind::kInvalidLength);
  if (!Seek(*start, kSeekSet)) return ReadAllChunked();

  std::vector<uint8_t> out(static_cast<size_t>(len));
  size_t filled = 0;
  while (filled < out.size()) {
    Result<size_t> n = ReadSome(std::span(out).subspan(filled));
    if (!n) return n.error();
    // The stream ended before its measured length; the resize below trims the unfilled tail.
    if (*n == 0) break;
    filled += *n;
  }
  out.resize(filled);
  return out;
}

// For streams that cannot tell or seek.
Result<std::vector<uint8_t>> HostStream::ReadAllChunked() {
  constexpr size_t kChunk = 4096;
  std::vector<uint8_t> out;
  uint8_t chunk[kChunk];
  for (;;) {
    Result<size_t> n = ReadSome(chunk);
    if (!n) return n.error();
    if (*n == 0) break;
    if (out.size() + *n > static_cast<size_t>(kMaxStreamState))
      return Error::OfKind(ErrorKind::kInvalidLength);
    out.insert(out.end(), chunk, chunk + *n);
    if (*n < kChunk) break;
  }
  return out;
}

}  // namespace vst3::wrapper
