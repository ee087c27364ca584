#include "hostkit/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace hostkit {

using vst3::tresult;

const vst3::IBStreamVtbl MemoryStream::kVtbl = {
    [](vst3::IBStream* s, const uint8_t* iid, void** obj) {
      return Facet<vst3::IBStream, MemoryStream>::of(s).queryInterface(iid, obj);
    },
    [](vst3::IBStream* s) { return Facet<vst3::IBStream, MemoryStream>::of(s).refs_.add(); },
    [](vst3::IBStream* s) { return Facet<vst3::IBStream, MemoryStream>::of(s).refs_.drop(); },
    [](vst3::IBStream* s, void* buffer, int32_t n, int32_t* done) {
      return Facet<vst3::IBStream, MemoryStream>::of(s).read(buffer, n, done);
    },
    [](vst3::IBStream* s, void* buffer, int32_t n, int32_t* done) {
      return Facet<vst3::IBStream, MemoryStream>::of(s).write(buffer, n, done);
    },
    [](vst3::IBStream* s, int64_t pos, int32_t mode, int64_t* result) {
      return Facet<vst3::IBStream, MemoryStream>::of(s).seek(pos, mode, result);
    },
    [](vst3::IBStream* s, int64_t* pos) {
      return Facet<vst3::IBStream, MemoryStream>::of(s).tell(pos);
    },
};

MemoryStream::MemoryStream() = default;
MemoryStream::MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

tresult MemoryStream::queryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IBStream_iid);
  return answerQuery(obj, ours ? iface() : nullptr, refs_);
}

// A read at or past the end is not an error: it delivers fewer bytes (possibly none).
tresult MemoryStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (numBytesRead) *numBytesRead = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer)) return vst3::kInvalidArgument;
  if (faults_.failReadsAfter >= 0 && totalRead_ >= faults_.failReadsAfter)
    return vst3::kResultFalse;
  int64_t count = std::max<int64_t>(0, std::min<int64_t>(numBytes, int64_t(bytes_.size()) - pos_));
  if (faults_.maxReadChunk > 0) count = std::min<int64_t>(count, faults_.maxReadChunk);
  if (faults_.failReadsAfter >= 0) count = std::min(count, faults_.failReadsAfter - totalRead_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + pos_, size_t(count));
  pos_ += count;
  totalRead_ += count;
  if (numBytesRead) *numBytesRead = faults_.reportedCount.value_or(int32_t(count));
  return vst3::kResultOk;
}

// Writes at the position, overwriting or growing; a gap left by seeking past the end
// reads back as zeros.
tresult MemoryStream::write(const void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  if (numBytesWritten) *numBytesWritten = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer)) return vst3::kInvalidArgument;
  if (faults_.failWritesAfter >= 0 && totalWritten_ >= faults_.failWritesAfter)
    return vst3::kResultFalse;
  int64_t count = numBytes;
  if (faults_.maxWriteChunk > 0) count = std::min<int64_t>(count, faults_.maxWriteChunk);
  if (faults_.failWritesAfter >= 0)
    count = std::min(count, faults_.failWritesAfter - totalWritten_);
  try {
    if (pos_ + count > int64_t(bytes_.size())) bytes_.resize(size_t(pos_ + count));
  } catch (const std::bad_alloc&) {
    return vst3::kOutOfMemory;
  }
  if (count > 0) std::memcpy(bytes_.data() + pos_, buffer, size_t(count));
  pos_ += count;
  totalWritten_ += count;
  if (numBytesWritten) *numBytesWritten = faults_.reportedCount.value_or(int32_t(count));
  return vst3::kResultOk;
}

// Positions past the end are allowed; a negative target or an unknown mode is refused
// and leaves the position where it was.
tresult MemoryStream::seek(int64_t pos, int32_t mode, int64_t* result) {
  if (faults_.failSeek) return vst3::kResultFalse;
  int64_t base = 0;
  switch (mode) {
    case vst3::kSeekSet:
      base = 0;
      break;
    case vst3::kSeekCur:
      base = pos_;
      break;
    case vst3::kSeekEnd:
      base = int64_t(bytes_.size());
      break;
    default:
      return vst3::kInvalidArgument;
  }
  if (pos > 0 && base > std::numeric_limits<int64_t>::max() - pos) return vst3::kInvalidArgument;
  if (base + pos < 0) return vst3::kInvalidArgument;
  pos_ = base + pos;
  if (result) *result = pos_;
  return vst3::kResultOk;
}

tresult MemoryStream::tell(int64_t* pos) {
  if (faults_.failSeek) return vst3::kResultFalse;
  if (!pos) return vst3::kInvalidArgument;
  *pos = pos_;
  return vst3::kResultOk;
}

}  // namespace hostkit
