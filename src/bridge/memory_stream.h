// The interface layer's own growable in-memory IBStream, for handing bytes to a consumer
// that wants a stream. One stream belongs to one thread at a time.
#pragma once

#include <cstdint>

#include "vst3/abi.h"

namespace bridge {

struct MemoryStream {
  const vst3::IBStreamVtbl* vtbl;
  uint8_t* data;     // null until the first write
  int64_t size;      // highest position ever written
  int64_t capacity;  // bytes allocated
  int64_t pos;       // may lie beyond size
  uint32_t ref_count;
  int seekable;
};

// The stream seen through its interface (its table is its first member).
inline vst3::IBStream* AsIbStream(MemoryStream* s) {
  return reinterpret_cast<vst3::IBStream*>(s);
}

vst3::tresult MemStreamQueryInterface(vst3::IBStream* self, const uint8_t* iid, void** obj);
uint32_t MemStreamAddRef(vst3::IBStream* self);
uint32_t MemStreamRelease(vst3::IBStream* self);
vst3::tresult MemStreamRead(vst3::IBStream* self, void* buffer, int32_t num_bytes,
                            int32_t* num_bytes_read);
vst3::tresult MemStreamWrite(vst3::IBStream* self, void* buffer, int32_t num_bytes,
                             int32_t* num_bytes_written);
vst3::tresult MemStreamSeek(vst3::IBStream* self, int64_t pos, int32_t mode, int64_t* result);
vst3::tresult MemStreamTell(vst3::IBStream* self, int64_t* pos);

// A zeroed stream holding one reference; null when out of memory.
MemoryStream* MemStreamNew(int seekable);
vst3::tresult MemStreamWrite(MemoryStream* stream, const void* buffer, int32_t num_bytes,
                             int32_t* num_bytes_written);
// Null gives 0.
uint32_t MemStreamRelease(MemoryStream* stream);

}  // namespace bridge
