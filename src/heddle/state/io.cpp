#include "heddle/state/io.h"

#include <algorithm>
#include <cstring>

namespace heddle::state {

const Error kErrEof = Error::Message("EOF");
const Error kErrUnexpectedEof = Error::Message("unexpected EOF");

Error ReadFull(Reader& r, std::span<uint8_t> buf) {
  size_t got = 0;
  while (got < buf.size()) {
    Error err;
    size_t n = r.Read(buf.subspan(got), err);
    got += n;
    if (got == buf.size()) break;
    if (err) return err.Is(kErrEof) && got > 0 ? kErrUnexpectedEof : err;
    if (n == 0) return got > 0 ? kErrUnexpectedEof : kErrEof;
  }
  return {};
}

Result<std::vector<uint8_t>> ReadUpTo(Reader& r, size_t max) {
  std::vector<uint8_t> out;
  uint8_t chunk[4096];
  while (out.size() < max) {
    Error err;
    size_t want = std::min(sizeof chunk, max - out.size());
    size_t n = r.Read({chunk, want}, err);
    out.insert(out.end(), chunk, chunk + n);
    if (err) {
      if (err.Is(kErrEof)) break;
      return err;
    }
    if (n == 0) break;
  }
  return out;
}

Error WriteAll(Writer& w, std::span<const uint8_t> buf) {
  Error err;
  size_t n = w.Write(buf, err);
  if (err) return err;
  if (n != buf.size()) return Error::OfKind(ErrorKind::kShortWrite);
  return {};
}

size_t BytesReader::Read(std::span<uint8_t> buf, Error& err) {
  if (buf.empty()) return 0;
  size_t n = std::min(buf.size(), Remaining());
  if (n == 0) {
    err = kErrEof;
    return 0;
  }
  std::memcpy(buf.data(), data_.data() + pos_, n);
  pos_ += n;
  return n;
}

size_t LimitedReader::Read(std::span<uint8_t> buf, Error& err) {
  if (left_ == 0) {
    err = kErrEof;
    return 0;
  }
  if (buf.size() > left_) buf = buf.first(static_cast<size_t>(left_));
  size_t n = r_.Read(buf, err);
  left_ -= n;
  return n;
}

size_t BufferWriter::Write(std::span<const uint8_t> buf, Error&) {
  bytes.insert(bytes.end(), buf.begin(), buf.end());
  return buf.size();
}

}  // namespace heddle::state
