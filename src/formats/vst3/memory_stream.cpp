/*
 * Implements the stream table over one heap block that grows by doubling. The functions recover
 * the object from the interface pointer and share its pos, size and capacity: Read and Write
 * advance pos, Write extends size and calls Grow when its end passes capacity, and Seek may place
 * pos beyond size. A stream made non-seekable refuses Seek and Tell, which sends
 * HostStream::ReadAll down its chunked path.
 */
#include "formats/vst3/memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vst3::wrapper {

namespace {

constexpr int64_t kFirstCapacity = 64;
constexpr int64_t kLargestDoubled = int64_t{1} << 40;

// The cast relies on the table pointer being MemoryStream's first member, so that object and
// interface share an address; a field placed ahead of it would break the table calls.
MemoryStream* Self(IBStream* s) {
  return reinterpret_cast<MemoryStream*>(s);
}

// The capacity that holds `needed` bytes, or 0 when it would grow past the limit.
int64_t GrownCapacity(int64_t capacity, int64_t needed) {
  // With no block yet, a need of 100 starts at 64 and doubles to 128; with 64 allocated, a need of
  // 200 gives 256.
  int64_t next = capacity != 0 ? capacity : kFirstCapacity;
  if (capacity != 0 || needed > kFirstCapacity) {
    while (next < needed) {
      if (next > kLargestDoubled) return 0;
      next *= 2;
    }
  }
  return next;
}

tresult Grow(MemoryStream& m, int64_t needed) {
  const int64_t next = GrownCapacity(m.capacity, needed);
  if (next == 0) return kOutOfMemory;
  void* data = std::realloc(m.data, static_cast<size_t>(next));
  // A failed realloc leaves the old block in place, so m.data stays valid and the content is kept.
  if (!data) return kOutOfMemory;
  m.data = static_cast<uint8_t*>(data);
  // Bytes past the content stay zero, so a gap left by seeking past the end reads as zeros.
  std::memset(m.data + m.size, 0, static_cast<size_t>(next - m.size));
  m.capacity = next;
  return kResultOk;
}

uint32_t AddRef(IBStream* s) {
  if (!s) return 0;
  return ++Self(s)->ref_count;
}

uint32_t Release(IBStream* s) {
  if (!s) return 0;
  MemoryStream* m = Self(s);
  const uint32_t left = --m->ref_count;
  if (left == 0) delete m;
  return left;
}

tresult QueryInterface(IBStream* s, const uint8_t* iid, void** obj) {
  if (!s || !obj) return kInvalidArgument;
  if (sameIID(iid, IBStream_iid) || sameIID(iid, FUnknown_iid)) {
    AddRef(s);
    *obj = s;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult Read(IBStream* s, void* buffer, int32_t num_bytes, int32_t* num_bytes_read) {
  if (!s || num_bytes < 0 || (!buffer && num_bytes != 0)) return kInvalidArgument;
  MemoryStream* m = Self(s);
  // A position past the end makes the difference negative, hence the clamp to 0. With size 10 and
  // pos 8, a request for 4 bytes yields 2; at the end the call succeeds with a count of 0.
  const int64_t n = std::min<int64_t>(num_bytes, std::max<int64_t>(m->size - m->pos, 0));
  if (n > 0) std::memcpy(buffer, m->data + m->pos, static_cast<size_t>(n));
  m->pos += n;
  if (num_bytes_read) *num_bytes_read = static_cast<int32_t>(n);
  return kResultOk;
}

tresult Write(IBStream* s, void* buffer, int32_t num_bytes, int32_t* num_bytes_written) {
  if (!s || num_bytes < 0 || (!buffer && num_bytes != 0)) return kInvalidArgument;
  MemoryStream* m = Self(s);
  if (num_bytes > 0) {
    int64_t end;
    // A position seeked near the top of the range cannot take more bytes.
    if (__builtin_add_overflow(m->pos, int64_t{num_bytes}, &end)) return kOutOfMemory;
    if (end > m->capacity)
      if (tresult r = Grow(*m, end); r != kResultOk) return r;
    std::memcpy(m->data + m->pos, buffer, static_cast<size_t>(num_bytes));
    m->pos = end;
    m->size = std::max(m->size, end);
  }
  if (num_bytes_written) *num_bytes_written = num_bytes;
  return kResultOk;
}

tresult Seek(IBStream* s, int64_t pos, int32_t mode, int64_t* result) {
  if (!s) return kInvalidArgument;
  MemoryStream* m = Self(s);
  if (!m->seekable) return kNotImplemented;
  int64_t next;
  switch (mode) {
    case kSeekSet:
      next = pos;
      break;
    case kSeekCur:
      if (__builtin_add_overflow(m->pos, pos, &next)) return kInvalidArgument;
      break;
    case kSeekEnd:
      if (__builtin_add_overflow(m->size, pos, &next)) return kInvalidArgument;
      break;
    default:
      return kInvalidArgument;
  }
  // pos changes only after the checks, so a refused seek leaves it alone. With size 10, kSeekEnd
  // and -4 give 6; a target past the end is accepted and allocates nothing.
  if (next < 0) return kInvalidArgument;
  m->pos = next;
  if (result) *result = next;
  return kResultOk;
}

tresult Tell(IBStream* s, int64_t* pos) {
  if (!s || !pos) return kInvalidArgument;
  MemoryStream* m = Self(s);
  if (!m->seekable) return kNotImplemented;
  *pos = m->pos;
  return kResultOk;
}

constexpr IBStreamVtbl kMemoryStreamVtbl = {QueryInterface, AddRef, Release, Read,
                                            Write,          Seek,   Tell};

}  // namespace

MemoryStream::MemoryStream(bool seekable) : vtbl(&kMemoryStreamVtbl), seekable(seekable) {}

MemoryStream::~MemoryStream() {
  // The block comes from realloc, so it must go back through free, not delete.
  std::free(data);
}

}  // namespace vst3::wrapper
