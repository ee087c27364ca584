// Byte readers and writers that state code works against: a host stream, a memory
// buffer or a part of either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "heddle/core/error.h"

namespace heddle::state {

// End of data with nothing read, and end of data inside a value.
extern const Error kErrEof;
extern const Error kErrUnexpectedEof;

class Reader {
 public:
  virtual ~Reader() = default;
  // Reads up to buf.size() bytes; at the end of the data returns 0 with kErrEof.
  virtual size_t Read(std::span<uint8_t> buf, Error& err) = 0;
};

class Writer {
 public:
  virtual ~Writer() = default;
  // Writes all of buf or reports why not (the count says how much went out).
  virtual size_t Write(std::span<const uint8_t> buf, Error& err) = 0;
};

// Fills buf completely: kErrEof when nothing was there, kErrUnexpectedEof when part was.
Error ReadFull(Reader& r, std::span<uint8_t> buf);
// Reads up to max bytes, stopping early at the end of the data; returns what it got.
Result<std::vector<uint8_t>> ReadUpTo(Reader& r, size_t max);
// Writes buf in one call; fewer bytes written than asked is the "short write" kind.
Error WriteAll(Writer& w, std::span<const uint8_t> buf);

class BytesReader : public Reader {
 public:
  explicit BytesReader(std::span<const uint8_t> data) : data_(data) {}
  size_t Read(std::span<uint8_t> buf, Error& err) override;
  size_t Remaining() const { return data_.size() - pos_; }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// Reads at most n bytes of an underlying reader.
class LimitedReader : public Reader {
 public:
  LimitedReader(Reader& r, uint64_t n) : r_(r), left_(n) {}
  size_t Read(std::span<uint8_t> buf, Error& err) override;
  uint64_t Left() const { return left_; }

 private:
  Reader& r_;
  uint64_t left_;
};

class BufferWriter : public Writer {
 public:
  size_t Write(std::span<const uint8_t> buf, Error& err) override;
  std::vector<uint8_t> bytes;
};

}  // namespace heddle::state
