/*
 * Wraps the host's stream calls with null checks, length limits and checks on the counts the host
 * returns. Read, Write, Seek and Tell make one host call each. ReadAll builds on them: it measures
 * the rest of the stream by seeking, and reads in fixed chunks when the stream cannot be measured.
 */
#include "heddle/stream/stream_wrapper.h"

#include <algorithm>

namespace heddle::stream {

namespace {
// The host takes a signed 32-bit count, so a longer span is cut to kMaxStreamCall instead of
// wrapping to a negative number.
int32_t ClampedLength(size_t n) {
  return static_cast<int32_t>(std::min(n, static_cast<size_t>(kMaxStreamCall)));
}
}  // namespace

int32_t StreamWrapper::Read(std::span<uint8_t> buf, Error& err) {
  if (!stream) {
    err = Error::OfKind(ErrorKind::kNilStream);
    return 0;
  }
  if (buf.empty()) return 0;
  int32_t want = ClampedLength(buf.size());
  int32_t got = 0;
  // Any result other than kResultOk is a failure, and a count the host may have set with it is
  // dropped.
  if (vst3::tresult r = StreamRead(stream, buf.data(), want, &got); r != vst3::kResultOk) {
    err = NewStreamError("read", r);
    return 0;
  }
  // A count beyond what was asked would claim bytes the buffer never received.
  if (got < 0 || got > want) {
    err = Error::OfKind(ErrorKind::kInvalidLength);
    return 0;
  }
  return got;
}

int32_t StreamWrapper::Write(std::span<const uint8_t> buf, Error& err) {
  if (!stream) {
    err = Error::OfKind(ErrorKind::kNilStream);
    return 0;
  }
  if (buf.empty()) return 0;
  int32_t want = ClampedLength(buf.size());
  int32_t wrote = 0;
  // The table takes a mutable pointer, but a stream's write only reads the buffer.
  void* data = const_cast<uint8_t*>(buf.data());
  if (vst3::tresult r = StreamWrite(stream, data, want, &wrote); r != vst3::kResultOk) {
    err = NewStreamError("write", r);
    return 0;
  }
  // The count is returned along with the error, so StreamWriter can still add the bytes that did
  // go out.
  if (wrote != want) err = Error::OfKind(ErrorKind::kShortWrite);
  return wrote;
}

Result<int64_t> StreamWrapper::Seek(int64_t pos, int32_t mode) {
  if (!stream) return Error::OfKind(ErrorKind::kNilStream);
  int64_t result = 0;
  if (vst3::tresult r = StreamSeek(stream, pos, mode, &result); r != vst3::kResultOk)
    return NewStreamError("seek", r);
  return result;
}

Result<int64_t> StreamWrapper::Tell() {
  if (!stream) return Error::OfKind(ErrorKind::kNilStream);
  int64_t pos = 0;
  if (vst3::tresult r = StreamTell(stream, &pos); r != vst3::kResultOk)
    return NewStreamError("tell", r);
  return pos;
}

Result<std::vector<uint8_t>> StreamWrapper::ReadAll() {
  if (!stream) return Error::OfKind(ErrorKind::kNilStream);
  // Remembers where the caller stood, since measuring moves the position to the end. From position
  // 100 with the end at 1100, 1000 bytes remain.
  Result<int64_t> start = Tell();
  if (!start) return ReadAllChunked();
  Result<int64_t> end = Seek(0, kIBSeekEnd);
  if (!end) return ReadAllChunked();

  int64_t len = *end - *start;
  // Nothing is left to read, or the position lies past the end. The position is put back and the
  // result is empty, not an error.
  if (len <= 0) {
    if (Result<int64_t> back = Seek(*start, kIBSeekSet); !back) return back.error();
    return std::vector<uint8_t>{};
  }
  // Checked before the buffer is allocated, so a huge reported length costs no memory.
  if (len > kMaxStreamState) return Error::OfKind(ErrorKind::kInvalidLength);
  if (!Seek(*start, kIBSeekSet)) return ReadAllChunked();

  std::vector<uint8_t> out(static_cast<size_t>(len));
  size_t filled = 0;
  // One call may deliver less than was asked, so reading goes on behind the bytes already filled.
  while (filled < out.size()) {
    Error err;
    int32_t n = Read(std::span(out).subspan(filled), err);
    if (err) return err;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  // If the stream ended before the measured length, this drops the unfilled zero bytes from the
  // tail.
  out.resize(filled);
  return out;
}

Result<std::vector<uint8_t>> StreamWrapper::ReadAllChunked() {
  constexpr size_t kChunk = 4096;
  std::vector<uint8_t> out;
  uint8_t chunk[kChunk];
  for (;;) {
    Error err;
    int32_t n = Read(chunk, err);
    if (err) return err;
    if (n == 0) break;
    // The sum is checked before the insert, so out does not grow past kMaxStreamState.
    if (out.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxStreamState))
      return Error::OfKind(ErrorKind::kInvalidLength);
    out.insert(out.end(), chunk, chunk + n);
    if (static_cast<size_t>(n) < kChunk) break;
  }
  return out;
}

}  // namespace heddle::stream
