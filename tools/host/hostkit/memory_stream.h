// A host IBStream over a byte vector, with switches that make it misbehave for fault tests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hostkit/ref_count.h"
#include "vst3/abi.h"

namespace hostkit {

struct StreamFaults {
  int32_t maxReadChunk = 0;      // > 0: a read delivers at most this many bytes (short reads)
  int32_t maxWriteChunk = 0;     // > 0: a write takes at most this many bytes (short writes)
  int64_t failReadsAfter = -1;   // >= 0: once this many bytes were read, reads answer kResultFalse
  int64_t failWritesAfter = -1;  // >= 0: likewise for writes
  bool failSeek = false;         // seek and tell answer kResultFalse and move nothing
  // Reported through numBytesRead / numBytesWritten instead of the true count.
  std::optional<int32_t> reportedCount;
};

class MemoryStream {
 public:
  MemoryStream();
  explicit MemoryStream(std::vector<uint8_t> bytes);
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  vst3::IBStream* iface() { return &facet_.iface; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  int64_t position() const { return pos_; }
  StreamFaults& faults() { return faults_; }
  const RefCount& refs() const { return refs_; }

  // IBStream behaviour; see the .cpp for the exact rules.
  vst3::tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead);
  vst3::tresult write(const void* buffer, int32_t numBytes, int32_t* numBytesWritten);
  vst3::tresult seek(int64_t pos, int32_t mode, int64_t* result);
  vst3::tresult tell(int64_t* pos);

 private:
  vst3::tresult queryInterface(const uint8_t* iid, void** obj);
  static const vst3::IBStreamVtbl kVtbl;

  Facet<vst3::IBStream, MemoryStream> facet_{{&kVtbl}, this};
  RefCount refs_;
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
  int64_t totalRead_ = 0;
  int64_t totalWritten_ = 0;
  StreamFaults faults_;
};

}  // namespace hostkit
