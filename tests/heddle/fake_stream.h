// A host stream whose answers a test sets: failures per call, short and false counts,
// a faked length, endless content.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "vst3/abi.h"

namespace heddle::testing {

class FakeStream {
 public:
  explicit FakeStream(std::vector<uint8_t> content = {}) : data(std::move(content)) {}
  // obj_ points back at this object, so a copy would hold the address of the source and its
  // callbacks would change the wrong stream.
  FakeStream(const FakeStream&) = delete;
  FakeStream& operator=(const FakeStream&) = delete;

  // The pointer refers to a member, so it is valid only while this FakeStream lives.
  vst3::IBStream* stream() { return reinterpret_cast<vst3::IBStream*>(&obj_); }

  std::vector<uint8_t> data;
  int64_t pos = 0;
  // Where a seek to the end lands instead of data.size().
  std::optional<int64_t> end;
  // Reads deliver zeros forever (up to readLimit each) without touching the buffer.
  bool endless = false;
  // With a limit of 3, a request for 10 bytes delivers 3 and still reports success.
  int32_t readLimit = INT32_MAX;
  vst3::tresult readResult = vst3::kResultOk;
  // Counted from zero: with 2, the first two reads work and the third fails.
  int failReadAt = 0;  // readResult applies from this read call on
  // Replaces only the reported count; the bytes copied and the move of pos keep the real amount.
  std::optional<int32_t> readCount;
  vst3::tresult writeResult = vst3::kResultOk;
  std::optional<int32_t> writeCount;
  bool keepWritten = true;
  vst3::tresult tellResult = vst3::kResultOk;
  vst3::tresult seekResult = vst3::kResultOk;
  int32_t failSeekMode = -1;  // -1: every mode fails with seekResult

  int reads = 0;
  int writes = 0;
  // Sizes requested by reads and writes alike, in call order, including calls that then fail.
  std::vector<int32_t> asked;
  std::vector<uint8_t> written;

 private:
  // vtbl has to stay first, since callers find the function table through the object's first word.
  struct Obj {
    const vst3::IBStreamVtbl* vtbl;
    FakeStream* self;
  };
  static FakeStream* of(vst3::IBStream* s) { return reinterpret_cast<Obj*>(s)->self; }

  static vst3::tresult queryInterface(vst3::IBStream*, const uint8_t*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  // Fills both reference-counting slots. The count never moves, so a release frees nothing and the
  // test keeps ownership.
  static uint32_t refs(vst3::IBStream*) { return 1; }
  static vst3::tresult read(vst3::IBStream* s, void* buffer, int32_t n, int32_t* got) {
    FakeStream* f = of(s);
    int call = f->reads++;
    f->asked.push_back(n);
    if (f->readResult != vst3::kResultOk && call >= f->failReadAt) return f->readResult;
    // A seek may leave pos past the end; clamping the remainder to zero makes that a successful
    // read of no bytes.
    int64_t left = f->endless ? INT64_MAX : std::max<int64_t>(int64_t(f->data.size()) - f->pos, 0);
    int64_t k = std::min<int64_t>({n, f->readLimit, left});
    if (!f->endless && k > 0) std::memcpy(buffer, f->data.data() + f->pos, size_t(k));
    f->pos += k;
    *got = f->readCount.value_or(int32_t(k));
    return vst3::kResultOk;
  }
  static vst3::tresult write(vst3::IBStream* s, void* buffer, int32_t n, int32_t* wrote) {
    FakeStream* f = of(s);
    f->writes++;
    f->asked.push_back(n);
    if (f->writeResult != vst3::kResultOk) return f->writeResult;
    if (f->keepWritten) {
      auto* b = static_cast<const uint8_t*>(buffer);
      f->written.insert(f->written.end(), b, b + n);
    }
    *wrote = f->writeCount.value_or(n);
    return vst3::kResultOk;
  }
  static vst3::tresult seek(vst3::IBStream* s, int64_t p, int32_t mode, int64_t* result) {
    FakeStream* f = of(s);
    if (f->seekResult != vst3::kResultOk && (f->failSeekMode < 0 || f->failSeekMode == mode))
      return f->seekResult;
    // Mode 0 counts from the start, 1 from pos, anything else from the end. With 10 bytes, -4 from
    // the end lands on 6; with end set to 100 it lands on 96.
    int64_t base = mode == 0 ? 0 : mode == 1 ? f->pos : f->end.value_or(int64_t(f->data.size()));
    f->pos = base + p;
    if (result) *result = f->pos;
    return vst3::kResultOk;
  }
  static vst3::tresult tell(vst3::IBStream* s, int64_t* p) {
    FakeStream* f = of(s);
    if (f->tellResult != vst3::kResultOk) return f->tellResult;
    *p = f->pos;
    return vst3::kResultOk;
  }

  static constexpr vst3::IBStreamVtbl vtbl_ = {queryInterface, refs, refs, read, write, seek, tell};
  Obj obj_{&vtbl_, this};
};

}  // namespace heddle::testing
