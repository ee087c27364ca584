#include "hostkit/memory_stream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hostkit {
namespace {

using vst3::tresult;

std::vector<uint8_t> bytes(int n) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(i + 1);
  return v;
}

// Calls through the table, as the plug-in does.
tresult readVia(MemoryStream& s, void* buf, int32_t n, int32_t* got) {
  return s.iface()->vtbl->read(s.iface(), buf, n, got);
}

TEST(MemoryStream, ReadsDeliverFewerBytesAtTheEndWithoutError) {
  MemoryStream s(bytes(10));
  uint8_t buf[8] = {};
  int32_t got = -1;
  ASSERT_EQ(readVia(s, buf, 8, &got), vst3::kResultOk);
  EXPECT_EQ(got, 8);
  EXPECT_EQ(buf[7], 8);
  ASSERT_EQ(readVia(s, buf, 8, &got), vst3::kResultOk);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(buf[0], 9);
  EXPECT_EQ(buf[1], 10);
  ASSERT_EQ(readVia(s, buf, 8, &got), vst3::kResultOk);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(s.position(), 10);
}

TEST(MemoryStream, NegativeCountsAndNullBuffersAreRefused) {
  MemoryStream s(bytes(4));
  int32_t got = 99;
  EXPECT_EQ(s.read(nullptr, -1, &got), vst3::kInvalidArgument);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(s.read(nullptr, 2, &got), vst3::kInvalidArgument);
  EXPECT_EQ(s.write(nullptr, -5, &got), vst3::kInvalidArgument);
  EXPECT_EQ(s.position(), 0);
  EXPECT_EQ(s.bytes().size(), 4u);
  // A null count pointer is allowed.
  uint8_t b = 0;
  EXPECT_EQ(s.read(&b, 1, nullptr), vst3::kResultOk);
  EXPECT_EQ(b, 1);
}

TEST(MemoryStream, SeekModesAndLimits) {
  struct Case {
    int64_t start;
    int64_t pos;
    int32_t mode;
    tresult result;
    int64_t after;
  } cases[] = {
      {3, 2, vst3::kSeekSet, vst3::kResultOk, 2},
      {3, 4, vst3::kSeekCur, vst3::kResultOk, 7},
      {3, -3, vst3::kSeekCur, vst3::kResultOk, 0},
      {3, -1, vst3::kSeekEnd, vst3::kResultOk, 9},
      {3, 5, vst3::kSeekEnd, vst3::kResultOk, 15},
      {3, -1, vst3::kSeekSet, vst3::kInvalidArgument, 3},
      {3, -4, vst3::kSeekCur, vst3::kInvalidArgument, 3},
      {3, -11, vst3::kSeekEnd, vst3::kInvalidArgument, 3},
      {3, 0, 3, vst3::kInvalidArgument, 3},
  };
  for (const auto& c : cases) {
    MemoryStream s(bytes(10));
    ASSERT_EQ(s.seek(c.start, vst3::kSeekSet, nullptr), vst3::kResultOk);
    int64_t result = -42;
    EXPECT_EQ(s.iface()->vtbl->seek(s.iface(), c.pos, c.mode, &result), c.result)
        << "pos " << c.pos << " mode " << c.mode;
    EXPECT_EQ(s.position(), c.after);
    if (c.result == vst3::kResultOk) {
      EXPECT_EQ(result, c.after);
    }
    int64_t told = -1;
    EXPECT_EQ(s.iface()->vtbl->tell(s.iface(), &told), vst3::kResultOk);
    EXPECT_EQ(told, c.after);
  }
  MemoryStream s;
  EXPECT_EQ(s.tell(nullptr), vst3::kInvalidArgument);
}

TEST(MemoryStream, WritesOverwriteGrowAndZeroFillGaps) {
  MemoryStream s(bytes(4));
  const uint8_t data[] = {0xA0, 0xA1, 0xA2};
  int32_t done = 0;
  ASSERT_EQ(s.seek(2, vst3::kSeekSet, nullptr), vst3::kResultOk);
  ASSERT_EQ(s.iface()->vtbl->write(s.iface(), const_cast<uint8_t*>(data), 3, &done),
            vst3::kResultOk);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(s.bytes(), (std::vector<uint8_t>{1, 2, 0xA0, 0xA1, 0xA2}));
  ASSERT_EQ(s.seek(2, vst3::kSeekEnd, nullptr), vst3::kResultOk);
  ASSERT_EQ(s.write(data, 1, &done), vst3::kResultOk);
  EXPECT_EQ(s.bytes(), (std::vector<uint8_t>{1, 2, 0xA0, 0xA1, 0xA2, 0, 0, 0xA0}));
  // Reading in the gap left by a seek past the end gives nothing.
  ASSERT_EQ(s.seek(20, vst3::kSeekSet, nullptr), vst3::kResultOk);
  uint8_t b = 7;
  int32_t got = -1;
  EXPECT_EQ(s.read(&b, 1, &got), vst3::kResultOk);
  EXPECT_EQ(got, 0);
}

TEST(MemoryStream, ChunkLimitsMakeShortReadsAndWrites) {
  MemoryStream s(bytes(10));
  s.faults().maxReadChunk = 3;
  s.faults().maxWriteChunk = 2;
  uint8_t buf[10] = {};
  int32_t got = 0;
  ASSERT_EQ(s.read(buf, 10, &got), vst3::kResultOk);
  EXPECT_EQ(got, 3);
  EXPECT_EQ(s.position(), 3);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(buf[3], 0);
  ASSERT_EQ(s.write(buf, 10, &got), vst3::kResultOk);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(s.position(), 5);
  EXPECT_EQ(s.bytes()[3], 1);
  EXPECT_EQ(s.bytes()[4], 2);
  EXPECT_EQ(s.bytes()[5], 6);
}

TEST(MemoryStream, FailuresStartExactlyAtTheConfiguredByte) {
  MemoryStream s(bytes(10));
  s.faults().failReadsAfter = 5;
  uint8_t buf[10] = {};
  int32_t got = 0;
  ASSERT_EQ(s.read(buf, 4, &got), vst3::kResultOk);
  EXPECT_EQ(got, 4);
  ASSERT_EQ(s.read(buf, 4, &got), vst3::kResultOk);
  EXPECT_EQ(got, 1);  // up to the failing byte
  EXPECT_EQ(s.read(buf, 4, &got), vst3::kResultFalse);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(s.position(), 5);

  MemoryStream w;
  w.faults().failWritesAfter = 3;
  ASSERT_EQ(w.write(buf, 2, &got), vst3::kResultOk);
  ASSERT_EQ(w.write(buf, 2, &got), vst3::kResultOk);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(w.write(buf, 2, &got), vst3::kResultFalse);
  EXPECT_EQ(w.bytes().size(), 3u);

  MemoryStream f(bytes(3));
  f.faults().failSeek = true;
  int64_t pos = -1;
  EXPECT_EQ(f.seek(1, vst3::kSeekSet, &pos), vst3::kResultFalse);
  EXPECT_EQ(f.tell(&pos), vst3::kResultFalse);
  EXPECT_EQ(f.position(), 0);
}

TEST(MemoryStream, ReportedCountCanLie) {
  for (int32_t lie : {-1, 1000}) {
    MemoryStream s(bytes(4));
    s.faults().reportedCount = lie;
    uint8_t buf[4] = {};
    int32_t got = 0;
    ASSERT_EQ(s.read(buf, 2, &got), vst3::kResultOk);
    EXPECT_EQ(got, lie);
    EXPECT_EQ(s.position(), 2);  // the real transfer is unchanged
    ASSERT_EQ(s.write(buf, 1, &got), vst3::kResultOk);
    EXPECT_EQ(got, lie);
  }
}

TEST(MemoryStream, AnswersItsInterfacesAndCountsReferences) {
  MemoryStream s;
  vst3::IBStream* i = s.iface();
  void* obj = nullptr;
  ASSERT_EQ(i->vtbl->queryInterface(i, vst3::IBStream_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, i);
  ASSERT_EQ(i->vtbl->queryInterface(i, vst3::FUnknown_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(s.refs().count(), 3u);
  obj = i;
  EXPECT_EQ(i->vtbl->queryInterface(i, vst3::IComponent_iid.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(i->vtbl->release(i), 2u);
  EXPECT_EQ(i->vtbl->release(i), 1u);
  EXPECT_TRUE(s.refs().balanced());
  EXPECT_EQ(i->vtbl->release(i), 0u);  // the host's own reference, taken by mistake
  EXPECT_EQ(i->vtbl->release(i), 0u);
  EXPECT_TRUE(s.refs().overReleased());
  EXPECT_FALSE(s.refs().balanced());
}

}  // namespace
}  // namespace hostkit
