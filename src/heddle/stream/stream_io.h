// The state package's Reader and Writer over a host stream.
#pragma once

#include "heddle/state/io.h"
#include "heddle/stream/stream_wrapper.h"

namespace heddle::stream {

class StreamReader : public state::Reader {
 public:
  explicit StreamReader(StreamWrapper& stream) : stream_(stream) {}
  // The end of the stream is state::ErrEOF.
  size_t Read(std::span<uint8_t> buf, Error& err) override;

 private:
  StreamWrapper& stream_;
};

class StreamWriter : public state::Writer {
 public:
  explicit StreamWriter(StreamWrapper& stream) : stream_(stream) {}
  // Buffers beyond one call's limit go out in several calls.
  size_t Write(std::span<const uint8_t> buf, Error& err) override;

 private:
  StreamWrapper& stream_;
};

}  // namespace heddle::stream
