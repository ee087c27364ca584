// The framework's own growable in-memory IBStream, for handing bytes to a consumer that wants
// a stream. Counted through its table; the last release frees it. One stream belongs to one
// thread at a time.
#pragma once

#include <cstdint>

#include "formats/vst3/abi.h"

namespace vst3::wrapper {

struct MemoryStream {
  // Empty, with one reference for its creator.
  explicit MemoryStream(bool seekable);
  ~MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  IBStream* Iface() { return reinterpret_cast<IBStream*>(this); }

  const IBStreamVtbl* vtbl;
  uint8_t* data = nullptr;  // null until the first write
  int64_t size = 0;         // highest position ever written
  int64_t capacity = 0;     // bytes allocated
  int64_t pos = 0;          // may lie beyond size
  uint32_t ref_count = 1;
  bool seekable;
};

}  // namespace vst3::wrapper
