/*
 * Keeps bytes in one heap block that grows by doubling, and serves them through an IBStream call
 * table. Reads and writes share a single position, which a seek may place beyond the content; a
 * later write then extends the size over the gap. The size never exceeds the capacity, and growing
 * relies on that when it clears the unused part. The reference count is a plain integer, and the
 * last release frees both the block and the stream.
 */
#include "bridge/memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace vst3;

namespace bridge {

namespace {

constexpr int64_t kFirstCapacity = 64;
// Doubling may start from at most this value, so starting from 64 the largest capacity is twice
// this, 2^41 bytes.
constexpr int64_t kLargestDoubled = int64_t{1} << 40;

MemoryStream* self(IBStream* s) {
  return reinterpret_cast<MemoryStream*>(s);
}

// The capacity that holds `needed` bytes, or 0 when it would grow past the limit.
int64_t grownCapacity(int64_t capacity, int64_t needed) {
  // With a capacity of 64 and 200 bytes needed, this goes 128, then 256.
  int64_t next = capacity != 0 ? capacity : kFirstCapacity;
  if (capacity != 0 || needed > kFirstCapacity) {
    while (next < needed) {
      if (next > kLargestDoubled) return 0;
      next *= 2;
    }
  }
  return next;
}

tresult grow(MemoryStream* s, int64_t needed) {
  int64_t next = grownCapacity(s->capacity, needed);
  if (next == 0) return kOutOfMemory;
  // The result is kept apart from s->data until it is known to be good: a failed realloc leaves
  // the old block valid, and the stream keeps its content.
  void* data = std::realloc(s->data, static_cast<size_t>(next));
  if (!data) return kOutOfMemory;
  s->data = static_cast<uint8_t*>(data);
  // Bytes past the content stay zero, so a gap left by seeking past the end reads as zeros.
  std::memset(s->data + s->size, 0, static_cast<size_t>(next - s->size));
  s->capacity = next;
  return kResultOk;
}

const IBStreamVtbl memStreamVtbl = {
    memStreamQueryInterface, memStreamAddRef, memStreamRelease, memStreamRead,
    memStreamWrite,          memStreamSeek,   memStreamTell,
};

}  // namespace

tresult memStreamQueryInterface(IBStream* s, const uint8_t* iid, void** obj) {
  if (!s || !obj) return kInvalidArgument;
  if (sameIID(iid, IBStream_iid) || sameIID(iid, FUnknown_iid)) {
    memStreamAddRef(s);
    *obj = s;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t memStreamAddRef(IBStream* s) {
  if (!s) return 0;
  return ++self(s)->refCount;
}

uint32_t memStreamRelease(IBStream* s) {
  if (!s) return 0;
  MemoryStream* m = self(s);
  uint32_t left = --m->refCount;
  if (left == 0) {
    std::free(m->data);
    std::free(m);
  }
  return left;
}

tresult memStreamRead(IBStream* s, void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (!s || numBytes < 0 || (!buffer && numBytes != 0)) return kInvalidArgument;
  MemoryStream* m = self(s);
  // Only what remains is read: with size 10 and position 8, a request for 4 gives 2. At or past
  // the end the count is 0 and the call still succeeds, so callers must look at numBytesRead.
  int64_t n = std::min<int64_t>(numBytes, std::max<int64_t>(m->size - m->pos, 0));
  if (n > 0) std::memcpy(buffer, m->data + m->pos, static_cast<size_t>(n));
  m->pos += n;
  if (numBytesRead) *numBytesRead = static_cast<int32_t>(n);
  return kResultOk;
}

tresult memStreamWrite(IBStream* s, void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  return memStreamWrite(self(s), buffer, numBytes, numBytesWritten);
}

tresult memStreamSeek(IBStream* s, int64_t pos, int32_t mode, int64_t* result) {
  if (!s) return kInvalidArgument;
  MemoryStream* m = self(s);
  if (!m->seekable) return kNotImplemented;
  int64_t next;
  // The offset counts from the start, the current position or the end: with size 10, mode 2 and -4
  // lead to 6. A rejected seek leaves the position as it was.
  switch (mode) {
    case 0:
      next = pos;
      break;
    case 1:
      if (__builtin_add_overflow(m->pos, pos, &next)) return kInvalidArgument;
      break;
    case 2:
      if (__builtin_add_overflow(m->size, pos, &next)) return kInvalidArgument;
      break;
    default:
      return kInvalidArgument;
  }
  if (next < 0) return kInvalidArgument;
  m->pos = next;
  if (result) *result = next;
  return kResultOk;
}

tresult memStreamTell(IBStream* s, int64_t* pos) {
  if (!s || !pos) return kInvalidArgument;
  MemoryStream* m = self(s);
  if (!m->seekable) return kNotImplemented;
  *pos = m->pos;
  return kResultOk;
}

MemoryStream* memStreamNew(int seekable) {
  // Zeroed memory gives the empty state: no data, and size, capacity and position 0. It comes from
  // calloc because release uses free.
  auto* m = static_cast<MemoryStream*>(std::calloc(1, sizeof(MemoryStream)));
  if (!m) return nullptr;
  m->vtbl = &memStreamVtbl;
  m->refCount = 1;
  m->seekable = seekable;
  return m;
}

tresult memStreamWrite(MemoryStream* m, const void* buffer, int32_t numBytes,
                       int32_t* numBytesWritten) {
  if (!m || numBytes < 0) return kInvalidArgument;
  if (!buffer && numBytes != 0) return kInvalidArgument;
  if (numBytes > 0) {
    int64_t end;
    // A position seeked near the top of the range cannot take more bytes.
    if (__builtin_add_overflow(m->pos, int64_t{numBytes}, &end)) return kOutOfMemory;
    if (end > m->capacity)
      if (tresult r = grow(m, end); r != kResultOk) return r;
    std::memcpy(m->data + m->pos, buffer, static_cast<size_t>(numBytes));
    m->pos = end;
    // Overwriting in the middle must not shorten the content.
    m->size = std::max(m->size, end);
  }
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

uint32_t memStreamRelease(MemoryStream* m) {
  return memStreamRelease(asIBStream(m));
}

}  // namespace bridge
