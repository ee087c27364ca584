// A host stream whose answers a test sets: failures per call, short and false counts,
// a faked length, endless content.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/vst3/abi.h"

namespace vst3test {

// Presents plain public fields as a C-table IBStream: Stream() returns the address of obj_, and
// the static callbacks follow Obj::self back to the fields that decide their answers. Read copies
// from data at pos and moves pos, while Write appends to written and leaves data and pos alone;
// both log the requested length in asked. Failure fields are tested before any transfer, so a
// failing call is still counted but moves nothing. There is no reference counting, so the object
// must outlive each use of its stream pointer.
class FakeStream {
 public:
  explicit FakeStream(std::vector<uint8_t> content = {}) : data(std::move(content)) {}
  // obj_.self holds this object's address, so a copied FakeStream would answer from the original's
  // fields.
  FakeStream(const FakeStream&) = delete;
  FakeStream& operator=(const FakeStream&) = delete;

  vst3::IBStream* Stream() { return reinterpret_cast<vst3::IBStream*>(&obj_); }

  std::vector<uint8_t> data;
  int64_t pos = 0;
  // Where a seek to the end lands instead of data.size().
  std::optional<int64_t> end;
  // Reads deliver zeros forever (up to read_limit each) without touching the buffer.
  bool endless = false;
  int32_t read_limit = INT32_MAX;
  vst3::tresult read_result = vst3::kResultOk;
  int fail_read_at = 0;  // read_result applies from this read call on
  std::optional<int32_t> read_count;
  vst3::tresult write_result = vst3::kResultOk;
  std::optional<int32_t> write_count;
  bool keep_written = true;
  vst3::tresult tell_result = vst3::kResultOk;
  vst3::tresult seek_result = vst3::kResultOk;
  int32_t fail_seek_mode = -1;  // -1: every mode fails with seek_result

  int reads = 0;
  int writes = 0;
  std::vector<int32_t> asked;
  std::vector<uint8_t> written;

 private:
  // vtbl must stay the first member: the stream pointer is a cast Obj*, and callers load the table
  // from its start.
  struct Obj {
    const vst3::IBStreamVtbl* vtbl;
    FakeStream* self;
  };
  static FakeStream* Of(vst3::IBStream* s) { return reinterpret_cast<Obj*>(s)->self; }

  static vst3::tresult QueryInterface(vst3::IBStream*, const uint8_t*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  // Fills both the addRef and release slots; a release frees nothing.
  static uint32_t Refs(vst3::IBStream*) { return 1; }
  static vst3::tresult Read(vst3::IBStream* s, void* buffer, int32_t n, int32_t* got) {
    FakeStream* f = Of(s);
    int call = f->reads++;
    f->asked.push_back(n);
    // The call index counts from zero, so fail_read_at = 1 lets the first read succeed and fails
    // the second.
    if (f->read_result != vst3::kResultOk && call >= f->fail_read_at) return f->read_result;
    // A pos beyond the data would give a negative rest; clamped to 0, it skips the copy and leaves
    // pos where it is.
    int64_t left = f->endless ? INT64_MAX : std::max<int64_t>(int64_t(f->data.size()) - f->pos, 0);
    int64_t k = std::min<int64_t>({n, f->read_limit, left});
    if (!f->endless && k > 0) std::memcpy(buffer, f->data.data() + f->pos, size_t(k));
    f->pos += k;
    *got = f->read_count.value_or(int32_t(k));
    return vst3::kResultOk;
  }
  static vst3::tresult Write(vst3::IBStream* s, void* buffer, int32_t n, int32_t* wrote) {
    FakeStream* f = Of(s);
    f->writes++;
    f->asked.push_back(n);
    if (f->write_result != vst3::kResultOk) return f->write_result;
    if (f->keep_written) {
      auto* b = static_cast<const uint8_t*>(buffer);
      f->written.insert(f->written.end(), b, b + n);
    }
    *wrote = f->write_count.value_or(n);
    return vst3::kResultOk;
  }
  static vst3::tresult Seek(vst3::IBStream* s, int64_t p, int32_t mode, int64_t* result) {
    FakeStream* f = Of(s);
    if (f->seek_result != vst3::kResultOk && (f->fail_seek_mode < 0 || f->fail_seek_mode == mode))
      return f->seek_result;
    int64_t base = mode == 0 ? 0 : mode == 1 ? f->pos : f->end.value_or(int64_t(f->data.size()));
    f->pos = base + p;
    if (result) *result = f->pos;
    return vst3::kResultOk;
  }
  static vst3::tresult Tell(vst3::IBStream* s, int64_t* p) {
    FakeStream* f = Of(s);
    if (f->tell_result != vst3::kResultOk) return f->tell_result;
    *p = f->pos;
    return vst3::kResultOk;
  }

  static constexpr vst3::IBStreamVtbl kVtbl = {QueryInterface, Refs, Refs, Read, Write, Seek, Tell};
  Obj obj_{&kVtbl, this};
};

}  // namespace vst3test
