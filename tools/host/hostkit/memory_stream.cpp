/*
 * Implements a seekable in-memory byte stream behind the IBStream function table. The table's
 * lambdas recover the MemoryStream from the interface pointer and forward to its methods, which
 * host code can also call directly. Read, Write and Seek share one position, which may lie past
 * the end. Read and Write also add to running totals that seeking does not reset; the fault limits
 * are measured against those totals, not against the position.
 */
#include "hostkit/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace hostkit {

using vst3::tresult;

// Entries are matched to the table by position, so their order has to stay that of IBStreamVtbl.
const vst3::IBStreamVtbl MemoryStream::kVtbl = {
    [](vst3::IBStream* s, const uint8_t* iid, void** obj) {
      return Facet<vst3::IBStream, MemoryStream>::Of(s).QueryInterface(iid, obj);
    },
    [](vst3::IBStream* s) { return Facet<vst3::IBStream, MemoryStream>::Of(s).refs_.Add(); },
    [](vst3::IBStream* s) { return Facet<vst3::IBStream, MemoryStream>::Of(s).refs_.Drop(); },
    [](vst3::IBStream* s, void* buffer, int32_t n, int32_t* done) {
      return Facet<vst3::IBStream, MemoryStream>::Of(s).Read(buffer, n, done);
    },
    [](vst3::IBStream* s, void* buffer, int32_t n, int32_t* done) {
      return Facet<vst3::IBStream, MemoryStream>::Of(s).Write(buffer, n, done);
    },
    [](vst3::IBStream* s, int64_t pos, int32_t mode, int64_t* result) {
      return Facet<vst3::IBStream, MemoryStream>::Of(s).Seek(pos, mode, result);
    },
    [](vst3::IBStream* s, int64_t* pos) {
      return Facet<vst3::IBStream, MemoryStream>::Of(s).Tell(pos);
    },
};

MemoryStream::MemoryStream() = default;
MemoryStream::MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

tresult MemoryStream::QueryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IBStream_iid);
  return AnswerQuery(obj, ours ? Iface() : nullptr, refs_);
}

// A read at or past the end is not an error: it delivers fewer bytes (possibly none).
tresult MemoryStream::Read(void* buffer, int32_t num_bytes, int32_t* num_bytes_read) {
  // Cleared before the checks, so a refused read also reports zero bytes.
  if (num_bytes_read) *num_bytes_read = 0;
  if (num_bytes < 0 || (num_bytes > 0 && !buffer)) return vst3::kInvalidArgument;
  // With fail_reads_after at 10 and enough data, reads of 8 bytes deliver 8, then 2, and the third
  // fails; at 0 the first one fails.
  if (faults_.fail_reads_after >= 0 && total_read_ >= faults_.fail_reads_after)
    return vst3::kResultFalse;
  // Past the end the remainder is negative, as with 10 bytes and position 12, and is raised to 0.
  int64_t count = std::max<int64_t>(0, std::min<int64_t>(num_bytes, int64_t(bytes_.size()) - pos_));
  if (faults_.max_read_chunk > 0) count = std::min<int64_t>(count, faults_.max_read_chunk);
  if (faults_.fail_reads_after >= 0)
    count = std::min(count, faults_.fail_reads_after - total_read_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + pos_, size_t(count));
  pos_ += count;
  total_read_ += count;
  // Only the reported number is replaced; the position and total have moved by the true count.
  if (num_bytes_read) *num_bytes_read = faults_.reported_count.value_or(int32_t(count));
  return vst3::kResultOk;
}

// Writes at the position, overwriting or growing; a gap left by seeking past the end
// reads back as zeros.
tresult MemoryStream::Write(const void* buffer, int32_t num_bytes, int32_t* num_bytes_written) {
  if (num_bytes_written) *num_bytes_written = 0;
  if (num_bytes < 0 || (num_bytes > 0 && !buffer)) return vst3::kInvalidArgument;
  if (faults_.fail_writes_after >= 0 && total_written_ >= faults_.fail_writes_after)
    return vst3::kResultFalse;
  int64_t count = num_bytes;
  if (faults_.max_write_chunk > 0) count = std::min<int64_t>(count, faults_.max_write_chunk);
  if (faults_.fail_writes_after >= 0)
    count = std::min(count, faults_.fail_writes_after - total_written_);
  try {
    // With 4 bytes stored and position 6, writing 2 resizes to 8 and leaves bytes 4 and 5 zero.
    if (pos_ + count > int64_t(bytes_.size())) bytes_.resize(size_t(pos_ + count));
  } catch (const std::bad_alloc&) {
    // Nothing has moved yet: a failed allocation leaves the bytes, position and total as they
    // were.
    return vst3::kOutOfMemory;
  }
  if (count > 0) std::memcpy(bytes_.data() + pos_, buffer, size_t(count));
  pos_ += count;
  total_written_ += count;
  if (num_bytes_written) *num_bytes_written = faults_.reported_count.value_or(int32_t(count));
  return vst3::kResultOk;
}

// Positions past the end are allowed; a negative target or an unknown mode is refused
// and leaves the position where it was.
tresult MemoryStream::Seek(int64_t pos, int32_t mode, int64_t* result) {
  if (faults_.fail_seek) return vst3::kResultFalse;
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
  // Tested before adding, since signed overflow is undefined; a negative pos needs no such test
  // because base is not negative.
  if (pos > 0 && base > std::numeric_limits<int64_t>::max() - pos) return vst3::kInvalidArgument;
  // From the end of 10 bytes, -4 lands on 6 and -11 is refused.
  if (base + pos < 0) return vst3::kInvalidArgument;
  pos_ = base + pos;
  if (result) *result = pos_;
  return vst3::kResultOk;
}

tresult MemoryStream::Tell(int64_t* pos) {
  if (faults_.fail_seek) return vst3::kResultFalse;
  if (!pos) return vst3::kInvalidArgument;
  *pos = pos_;
  return vst3::kResultOk;
}

}  // namespace hostkit
