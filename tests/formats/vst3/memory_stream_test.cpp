/*
 * Exercises MemoryStream, a growable byte buffer behind the IBStream C table, by calling the table
 * and then looking at the object's public fields. The Stream helper owns the one reference a new
 * object has and shortens the calls; some tests set pos directly to reach a state the table would
 * refuse or take longer to reach. The last two tests put HostStream on top, and then a state
 * Manager on top of that, to check that the layers fit together.
 */
#include "formats/vst3/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "formats/vst3/host_stream.h"
#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "heddle/state/manager.h"

namespace vst3::wrapper {
namespace {

// One stream per test, released at the end.
struct Stream {
  explicit Stream(bool seekable = true) : m(new MemoryStream(seekable)) {}
  // Gives back the reference the object was created with, which frees it unless a test has taken
  // more; m must not be deleted directly.
  ~Stream() { S()->vtbl->release(S()); }
  IBStream* S() const { return m->Iface(); }
  tresult Write(std::vector<uint8_t> bytes, int32_t* n = nullptr) const {
    return S()->vtbl->write(S(), bytes.data(), int32_t(bytes.size()), n);
  }
  std::vector<uint8_t> Read(int32_t n) const {
    std::vector<uint8_t> out(size_t(n), 0xEE);
    // Starting at -1 exposes a read that succeeds without storing its count: the resize below
    // would then get an impossible size and throw.
    int32_t got = -1;
    EXPECT_EQ(S()->vtbl->read(S(), out.data(), n, &got), kResultOk);
    out.resize(size_t(got));
    return out;
  }
  tresult Seek(int64_t pos, int32_t mode, int64_t* result = nullptr) const {
    return S()->vtbl->seek(S(), pos, mode, result);
  }
  MemoryStream* m;
};

TEST(MemoryStream, StartsEmptyWithOneReference) {
  Stream st;
  EXPECT_EQ(st.m->data, nullptr);
  EXPECT_EQ(st.m->size, 0);
  EXPECT_EQ(st.m->capacity, 0);
  EXPECT_EQ(st.m->pos, 0);
  EXPECT_EQ(st.m->ref_count, 1u);
  EXPECT_EQ(st.Read(4), std::vector<uint8_t>{});
}

TEST(MemoryStream, GapReadsAsZeros) {
  Stream st;
  ASSERT_EQ(st.Write({1, 2, 3}), kResultOk);
  int64_t at = -1;
  // Seeking past the end moves only the position. The write at 10 is what extends the size to 11
  // and makes bytes 3 to 9 zeros.
  ASSERT_EQ(st.Seek(10, 0, &at), kResultOk);
  EXPECT_EQ(at, 10);
  ASSERT_EQ(st.Write({9}), kResultOk);
  EXPECT_EQ(st.m->size, 11);
  int64_t pos = -1;
  ASSERT_EQ(st.S()->vtbl->tell(st.S(), &pos), kResultOk);
  EXPECT_EQ(pos, 11);
  ASSERT_EQ(st.Seek(0, 0), kResultOk);
  EXPECT_EQ(st.Read(11), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 9}));
  // One back from the end is position 10, so a request for five bytes gets just the last one.
  ASSERT_EQ(st.Seek(-1, 2), kResultOk);
  EXPECT_EQ(st.Read(5), std::vector<uint8_t>{9});
  EXPECT_EQ(st.Read(5), std::vector<uint8_t>{}) << "at the end: count 0, still ok";
}

TEST(MemoryStream, OverwriteInsideKeepsSize) {
  Stream st;
  ASSERT_EQ(st.Write({1, 2, 3, 4, 5}), kResultOk);
  ASSERT_EQ(st.Seek(1, 0), kResultOk);
  ASSERT_EQ(st.Write({7, 8}), kResultOk);
  // The write covers bytes 1 and 2 and ends at 3, still inside the 5 existing bytes, so only the
  // position changes.
  EXPECT_EQ(st.m->size, 5);
  EXPECT_EQ(st.m->pos, 3);
  ASSERT_EQ(st.Seek(0, 0), kResultOk);
  EXPECT_EQ(st.Read(10), (std::vector<uint8_t>{1, 7, 8, 4, 5}));
}

TEST(MemoryStream, ReadingPastTheEndAfterSeek) {
  Stream st;
  ASSERT_EQ(st.Write({1, 2}), kResultOk);
  ASSERT_EQ(st.Seek(100, 0), kResultOk);
  EXPECT_EQ(st.Read(4), std::vector<uint8_t>{});
  // An empty read leaves the position at 100 and doesn't pull it back to the size, 2.
  EXPECT_EQ(st.m->pos, 100);
}

TEST(MemoryStream, NotSeekable) {
  Stream st(false);
  int64_t pos = 0;
  EXPECT_EQ(st.Seek(0, 0, &pos), kNotImplemented);
  EXPECT_EQ(st.S()->vtbl->tell(st.S(), &pos), kNotImplemented);
  int32_t n = 0;
  ASSERT_EQ(st.Write({4, 5, 6}, &n), kResultOk);
  EXPECT_EQ(n, 3);
  // The write left the position at 3 and seek is refused, so the field is the only way back to the
  // start.
  st.m->pos = 0;
  EXPECT_EQ(st.Read(8), (std::vector<uint8_t>{4, 5, 6}));
}

TEST(MemoryStream, Growth) {
  struct Case {
    int64_t pos;
    int32_t bytes;
    // The expected capacity is 64, doubled until pos + bytes fits: 1 + 64 = 65 needs 128, and so
    // does 100 + 1 = 101.
    int64_t want_capacity;
  } fresh[] = {{0, 1, 64}, {0, 64, 64}, {0, 65, 128}, {1, 64, 128}, {100, 1, 128}, {0, 200, 256}};
  for (const Case& c : fresh) {
    Stream st;
    st.m->pos = c.pos;
    std::vector<uint8_t> bytes(size_t(c.bytes), 1);
    ASSERT_EQ(st.Write(bytes), kResultOk);
    EXPECT_EQ(st.m->capacity, c.want_capacity) << c.pos << " + " << c.bytes;
  }
  Stream st;
  ASSERT_EQ(st.Write({1}), kResultOk);
  ASSERT_EQ(st.Seek(64, 0), kResultOk);
  ASSERT_EQ(st.Write({2}), kResultOk);
  EXPECT_EQ(st.m->capacity, 128) << "a full buffer doubles";
  // A byte at 300 needs room for 301, so 128 has to double twice, to 256 and then 512.
  ASSERT_EQ(st.Seek(300, 0), kResultOk);
  ASSERT_EQ(st.Write({3}), kResultOk);
  EXPECT_EQ(st.m->capacity, 512);
}

TEST(MemoryStream, GrowthLimit) {
  Stream st;
  ASSERT_EQ(st.Write({1, 2}), kResultOk);
  // Seeking this far is allowed; it is the write that fails. At the largest int64_t even pos + 1
  // would overflow, so the limit has to hold without computing that sum.
  const int64_t too_far[] = {(int64_t{1} << 41), std::numeric_limits<int64_t>::max()};
  for (int64_t pos : too_far) {
    ASSERT_EQ(st.Seek(pos, 0), kResultOk);
    int32_t n = -1;
    EXPECT_EQ(st.Write({7}, &n), kOutOfMemory) << pos;
    // A refused write changes nothing: not the caller's count, the size, the capacity or the
    // position.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(st.m->size, 2);
    EXPECT_EQ(st.m->capacity, 64);
    EXPECT_EQ(st.m->pos, pos);
  }
}

TEST(MemoryStream, InvalidArguments) {
  Stream st;
  ASSERT_EQ(st.Write({1, 2, 3}), kResultOk);
  uint8_t buf[4];
  int32_t n = 0;
  // The table is called directly because the helpers always pass a valid stream and buffer.
  const auto* t = st.m->vtbl;
  EXPECT_EQ(t->read(nullptr, buf, 1, &n), kInvalidArgument);
  EXPECT_EQ(t->read(st.S(), buf, -1, &n), kInvalidArgument);
  EXPECT_EQ(t->read(st.S(), nullptr, 1, &n), kInvalidArgument);
  EXPECT_EQ(t->read(st.S(), nullptr, 0, &n), kResultOk);
  EXPECT_EQ(t->read(st.S(), buf, 1, nullptr), kResultOk) << "the count pointer is optional";
  EXPECT_EQ(t->write(nullptr, buf, 1, &n), kInvalidArgument);
  EXPECT_EQ(t->write(st.S(), buf, -1, &n), kInvalidArgument);
  EXPECT_EQ(t->write(st.S(), nullptr, 1, &n), kInvalidArgument);
  // Reset to -1 so that the 0 below can only come from the empty write.
  n = -1;
  EXPECT_EQ(t->write(st.S(), nullptr, 0, &n), kResultOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(t->tell(nullptr, nullptr), kInvalidArgument);
  EXPECT_EQ(t->tell(st.S(), nullptr), kInvalidArgument);
  EXPECT_EQ(t->seek(nullptr, 0, 0, nullptr), kInvalidArgument);
  EXPECT_EQ(st.m->size, 3);
}

TEST(MemoryStream, SeekRules) {
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t pos;
    int32_t mode;
    tresult want;
    int64_t want_pos;  // the stream stands at 4 of 10 before each seek
  } cases[] = {
      {0, 0, kResultOk, 0},          {25, 0, kResultOk, 25},        {-1, 0, kInvalidArgument, 4},
      {3, 1, kResultOk, 7},          {-4, 1, kResultOk, 0},         {-5, 1, kInvalidArgument, 4},
      {max, 1, kInvalidArgument, 4}, {-10, 2, kResultOk, 0},        {5, 2, kResultOk, 15},
      {-11, 2, kInvalidArgument, 4}, {max, 2, kInvalidArgument, 4}, {min, 2, kInvalidArgument, 4},
      {0, 3, kInvalidArgument, 4},   {0, -1, kInvalidArgument, 4},
  };
  for (const Case& c : cases) {
    // Each row gets a new stream, so no seek depends on the one before.
    Stream st;
    ASSERT_EQ(st.Write(std::vector<uint8_t>(10, 1)), kResultOk);
    st.m->pos = 4;
    int64_t result = -99;
    EXPECT_EQ(st.Seek(c.pos, c.mode, &result), c.want) << c.pos << " mode " << c.mode;
    EXPECT_EQ(st.m->pos, c.want_pos) << c.pos << " mode " << c.mode;
    // A refused seek must leave the caller's result as it was, here -99.
    EXPECT_EQ(result, c.want == kResultOk ? c.want_pos : -99);
  }
  Stream st;
  EXPECT_EQ(st.Seek(3, 0, nullptr), kResultOk) << "the result pointer is optional";
}

TEST(MemoryStream, QueryInterfaceAndReferences) {
  auto* m = new MemoryStream(true);
  IBStream* s = m->Iface();
  const IBStreamVtbl* t = s->vtbl;
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(t->queryInterface(s, IBStream_iid.bytes, &obj), kResultOk);
  EXPECT_EQ(obj, s);
  EXPECT_EQ(t->queryInterface(s, FUnknown_iid.bytes, &obj), kResultOk);
  // One reference from creation and one for each of the two successful queries.
  EXPECT_EQ(m->ref_count, 3u);
  EXPECT_EQ(t->queryInterface(s, IComponent_iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(t->queryInterface(s, IBStream_iid.bytes, nullptr), kInvalidArgument);
  EXPECT_EQ(t->queryInterface(nullptr, IBStream_iid.bytes, &obj), kInvalidArgument);
  // Neither the refused interface nor the invalid calls may take a reference.
  EXPECT_EQ(m->ref_count, 3u);
  EXPECT_EQ(t->addRef(nullptr), 0u);
  EXPECT_EQ(t->release(nullptr), 0u);
  EXPECT_EQ(t->addRef(s), 4u);
  EXPECT_EQ(t->release(s), 3u);
  EXPECT_EQ(t->release(s), 2u);
  EXPECT_EQ(t->release(s), 1u);
  EXPECT_EQ(t->release(s), 0u);  // frees; sanitizer builds check nothing leaks
}

TEST(MemoryStream, ReadAllThroughTheHostStream) {
  Stream st;
  std::vector<uint8_t> content(10000);
  for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t(i * 13);
  ASSERT_EQ(st.Write(content), kResultOk);
  ASSERT_EQ(st.Seek(10, 0), kResultOk);
  auto got = HostStream(st.S()).ReadAll();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, std::vector<uint8_t>(content.begin() + 10, content.end()));

  Stream unseekable(false);
  ASSERT_EQ(unseekable.Write(content), kResultOk);
  // This stream refuses tell and seek, so ReadAll has to go in chunks: the remaining 5000 bytes
  // come as 4096 and 904.
  unseekable.m->pos = 5000;
  got = HostStream(unseekable.S()).ReadAll();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, std::vector<uint8_t>(content.begin() + 5000, content.end()));
}

TEST(MemoryStream, StateRoundTripThroughStreams) {
  auto reg = std::make_shared<heddle::param::Registry>();
  ASSERT_FALSE(reg->Add(
      {heddle::param::Continuous(1, "A").Build(), heddle::param::Continuous(2, "B").Build()}));
  reg->Find(1)->SetNormalized(0.25);
  reg->Find(2)->SetNormalized(0.75);
  heddle::state::Manager m(reg.get());
  std::vector<uint8_t> seen;
  m.SetCustomSaveFunc([](heddle::state::Writer& w) {
    return w.Write(std::vector<uint8_t>{4, 5, 6});
  });
  m.SetCustomLoadFunc([&](heddle::state::Reader& r) {
    // ReadExactly fills the buffer it is given, so seen needs its full size before the call.
    seen.resize(3);
    return heddle::state::ReadExactly(r, seen);
  });

  Stream st;
  HostStream stream(st.S());
  ASSERT_FALSE(m.Save(stream));
  // 53 bytes in total, of which the custom save function wrote 3.
  EXPECT_EQ(st.m->size, 14 + 24 + 4 + 8 + 3);

  // Cleared so that the values checked below can only come from Load.
  reg->Find(1)->SetNormalized(0);
  reg->Find(2)->SetNormalized(0);
  // Save leaves the stream standing after its last byte; without the rewind, Load would find
  // nothing to read.
  ASSERT_EQ(st.Seek(0, 0), kResultOk);
  ASSERT_FALSE(m.Load(stream));
  EXPECT_EQ(reg->Find(1)->GetNormalized(), 0.25);
  EXPECT_EQ(reg->Find(2)->GetNormalized(), 0.75);
  EXPECT_EQ(seen, (std::vector<uint8_t>{4, 5, 6}));
}

}  // namespace
}  // namespace vst3::wrapper
