// A host IBStream over a byte vector, with switches that make it misbehave for fault tests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/ref_count.h"

namespace hostkit {

struct StreamFaults {
  int32_t max_read_chunk = 0;     // > 0: a read delivers at most this many bytes (short reads)
  int32_t max_write_chunk = 0;    // > 0: a write takes at most this many bytes (short writes)
  int64_t fail_reads_after = -1;  // >= 0: once this many bytes were read, reads answer kResultFalse
  int64_t fail_writes_after = -1;  // >= 0: likewise for writes
  bool fail_seek = false;          // seek and tell answer kResultFalse and move nothing
  // Reported through numBytesRead / numBytesWritten instead of the true count.
  std::optional<int32_t> reported_count;
};

class MemoryStream {
 public:
  MemoryStream();
  explicit MemoryStream(std::vector<uint8_t> bytes);
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  vst3::IBStream* Iface() { return &facet_.iface; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  int64_t Position() const { return pos_; }
  StreamFaults& Faults() { return faults_; }
  const RefCount& Refs() const { return refs_; }

  // IBStream behaviour; see the .cpp for the exact rules.
  vst3::tresult Read(void* buffer, int32_t num_bytes, int32_t* num_bytes_read);
  vst3::tresult Write(const void* buffer, int32_t num_bytes, int32_t* num_bytes_written);
  vst3::tresult Seek(int64_t pos, int32_t mode, int64_t* result);
  vst3::tresult Tell(int64_t* pos);

 private:
  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  static const vst3::IBStreamVtbl kVtbl;

  Facet<vst3::IBStream, MemoryStream> facet_{{&kVtbl}, this};
  RefCount refs_;
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
  int64_t total_read_ = 0;
  int64_t total_written_ = 0;
  StreamFaults faults_;
};

}  // namespace hostkit
