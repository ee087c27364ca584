// The byte sources and sinks that state code reads and writes: a host's stream, a memory
// buffer, or the part of either that belongs to one chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "heddle/core/error.h"

namespace heddle::state {

class Reader {
 public:
  virtual ~Reader() = default;
  // Up to buf.size() bytes; 0 only at the end of the data (or for an empty buf).
  virtual Result<size_t> ReadSome(std::span<uint8_t> buf) = 0;
};

class Writer {
 public:
  virtual ~Writer() = default;
  // All of buf, or the reason why not.
  virtual Error Write(std::span<const uint8_t> buf) = 0;
};

// Fills buf completely; data that ends first is the "short read" kind.
Error ReadExactly(Reader& r, std::span<uint8_t> buf);
// Up to max bytes, fewer when the data ends first.
Result<std::vector<uint8_t>> ReadUpTo(Reader& r, size_t max);

class BytesReader : public Reader {
 public:
  explicit BytesReader(std::span<const uint8_t> data) : data_(data) {}
  Result<size_t> ReadSome(std::span<uint8_t> buf) override;
  size_t Remaining() const { return data_.size() - pos_; }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

class BufferWriter : public Writer {
 public:
  Error Write(std::span<const uint8_t> buf) override;
  std::vector<uint8_t> bytes;
};

}  // namespace heddle::state
