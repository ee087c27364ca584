// The byte streams a CLAP host hands state save and load, with the ways real streams
// misbehave on request: short transfers, an error, or an end before everything was read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/clap/abi.h"

namespace hostkit {

class ClapIStream {
 public:
  // At most `chunk` bytes per read; after `fail_after` bytes every read fails (-1).
  explicit ClapIStream(std::vector<uint8_t> bytes, uint64_t chunk = UINT64_MAX,
                       std::optional<uint64_t> fail_after = std::nullopt);
  const clap::clap_istream* Stream() const { return &stream_; }

 private:
  static int64_t Read(const clap::clap_istream* s, void* buffer, uint64_t size);

  clap::clap_istream stream_;
  std::vector<uint8_t> bytes_;
  uint64_t chunk_;
  std::optional<uint64_t> fail_after_;
  uint64_t at_ = 0;
};

class ClapOStream {
 public:
  // At most `chunk` bytes per write; after `fail_after` bytes every write fails (-1).
  explicit ClapOStream(uint64_t chunk = UINT64_MAX,
                       std::optional<uint64_t> fail_after = std::nullopt);
  const clap::clap_ostream* Stream() const { return &stream_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  static int64_t Write(const clap::clap_ostream* s, const void* buffer, uint64_t size);

  clap::clap_ostream stream_;
  std::vector<uint8_t> bytes_;
  uint64_t chunk_;
  std::optional<uint64_t> fail_after_;
};

}  // namespace hostkit
