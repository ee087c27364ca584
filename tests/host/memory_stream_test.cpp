#include "hostkit/memory_stream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hostkit {
namespace {

using vst3::tresult;

std::vector<uint8_t> Bytes(int n) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(i + 1);
  return v;
}

// Calls through the table, as the plug-in does.
tresult ReadVia(MemoryStream& s, void* buf, int32_t n, int32_t* got) {
  return s.Iface()->vtbl->read(s.Iface(), buf, n, got);
}

TEST(MemoryStream, ReadsDeliverFewerBytesAtTheEndWithoutError) {
  MemoryStream s(Bytes(10));
  uint8_t buf[8] = {};
  int32_t got = -1;
  ASSERT_EQ(ReadVia(s, buf, 8, &got), vst3::kResultOk);
  EXPECT_EQ(got, 8);
  EXPECT_EQ(buf[7], 8);
  ASSERT_EQ(ReadVia(s, buf, 8, &got), vst3::kResultOk);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(buf[0], 9);
  EXPECT_EQ(buf[1], 10);
  ASSERT_EQ(ReadVia(s, buf, 8, &got), vst3::kResultOk);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(s.Position(), 10);
}

TEST(MemoryStream, NegativeCountsAndNullBuffersAreRefused) {
  MemoryStream s(Bytes(4));
  int32_t got = 99;
  EXPECT_EQ(s.Read(nullptr, -1, &got), vst3::kInvalidArgument);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(s.Read(nullptr, 2, &got), vst3::kInvalidArgument);
  EXPECT_EQ(s.Write(nullptr, -5, &got), vst3::kInvalidArgument);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Bytes().size(), 4u);
  // A null count pointer is allowed.
  uint8_t b = 0;
  EXPECT_EQ(s.Read(&b, 1, nullptr), vst3::kResultOk);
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
    MemoryStream s(Bytes(10));
    ASSERT_EQ(s.Seek(c.start, vst3::kSeekSet, nullptr), vst3::kResultOk);
    int64_t result = -42;
    EXPECT_EQ(s.Iface()->vtbl->seek(s.Iface(), c.pos, c.mode, &result), c.result)
        << "pos " << c.pos << " mode " << c.mode;
    EXPECT_EQ(s.Position(), c.after);
    if (c.result == vst3::kResultOk) {
      EXPECT_EQ(result, c.after);
    }
    int64_t told = -1;
    EXPECT_EQ(s.Iface()->vtbl->tell(s.Iface(), &told), vst3::kResultOk);
    EXPECT_EQ(told, c.after);
  }
  MemoryStream s;
  EXPECT_EQ(s.Tell(nullptr), vst3::kInvalidArgument);
}

TEST(MemoryStream, WritesOverwriteGrowAndZeroFillGaps) {
  MemoryStream s(Bytes(4));
  const uint8_t data[] = {0xA0, 0xA1, 0xA2};
  int32_t done = 0;
  ASSERT_EQ(s.Seek(2, vst3::kSeekSet, nullptr), vst3::kResultOk);
  ASSERT_EQ(s.Iface()->vtbl->write(s.Iface(), const_cast<uint8_t*>(data), 3, &done),
            vst3::kResultOk);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 0xA0, 0xA1, 0xA2}));
  ASSERT_EQ(s.Seek(2, vst3::kSeekEnd, nullptr), vst3::kResultOk);
  ASSERT_EQ(s.Write(data, 1, &done), vst3::kResultOk);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 0xA0, 0xA1, 0xA2, 0, 0, 0xA0}));
  // Reading in the gap left by a seek past the end gives nothing.
  ASSERT_EQ(s.Seek(20, vst3::kSeekSet, nullptr), vst3::kResultOk);
  uint8_t b = 7;
  int32_t got = -1;
  EXPECT_EQ(s.Read(&b, 1, &got), vst3::kResultOk);
  EXPECT_EQ(got, 0);
}

TEST(MemoryStream, ChunkLimitsMakeShortReadsAndWrites) {
  MemoryStream s(Bytes(10));
  s.Faults().max_read_chunk = 3;
  s.Faults().max_write_chunk = 2;
  uint8_t buf[10] = {};
  int32_t got = 0;
  ASSERT_EQ(s.Read(buf, 10, &got), vst3::kResultOk);
  EXPECT_EQ(got, 3);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(buf[3], 0);
  ASSERT_EQ(s.Write(buf, 10, &got), vst3::kResultOk);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.Bytes()[3], 1);
  EXPECT_EQ(s.Bytes()[4], 2);
  EXPECT_EQ(s.Bytes()[5], 6);
}

TEST(MemoryStream, FailuresStartExactlyAtTheConfiguredByte) {
  MemoryStream s(Bytes(10));
  s.Faults().fail_reads_after = 5;
  uint8_t buf[10] = {};
  int32_t got = 0;
  ASSERT_EQ(s.Read(buf, 4, &got), vst3::kResultOk);
  EXPECT_EQ(got, 4);
  ASSERT_EQ(s.Read(buf, 4, &got), vst3::kResultOk);
  EXPECT_EQ(got, 1);  // up to the failing byte
  EXPECT_EQ(s.Read(buf, 4, &got), vst3::kResultFalse);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(s.Position(), 5);

  MemoryStream w;
  w.Faults().fail_writes_after = 3;
  ASSERT_EQ(w.Write(buf, 2, &got), vst3::kResultOk);
  ASSERT_EQ(w.Write(buf, 2, &got), vst3::kResultOk);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(w.Write(buf, 2, &got), vst3::kResultFalse);
  EXPECT_EQ(w.Bytes().size(), 3u);

  MemoryStream f(Bytes(3));
  f.Faults().fail_seek = true;
  int64_t pos = -1;
  EXPECT_EQ(f.Seek(1, vst3::kSeekSet, &pos), vst3::kResultFalse);
  EXPECT_EQ(f.Tell(&pos), vst3::kResultFalse);
  EXPECT_EQ(f.Position(), 0);
}

TEST(MemoryStream, ReportedCountCanLie) {
  for (int32_t lie : {-1, 1000}) {
    MemoryStream s(Bytes(4));
    s.Faults().reported_count = lie;
    uint8_t buf[4] = {};
    int32_t got = 0;
    ASSERT_EQ(s.Read(buf, 2, &got), vst3::kResultOk);
    EXPECT_EQ(got, lie);
    EXPECT_EQ(s.Position(), 2);  // the real transfer is unchanged
    ASSERT_EQ(s.Write(buf, 1, &got), vst3::kResultOk);
    EXPECT_EQ(got, lie);
  }
}

TEST(MemoryStream, AnswersItsInterfacesAndCountsReferences) {
  MemoryStream s;
  vst3::IBStream* i = s.Iface();
  void* obj = nullptr;
  ASSERT_EQ(i->vtbl->queryInterface(i, vst3::IBStream_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, i);
  ASSERT_EQ(i->vtbl->queryInterface(i, vst3::FUnknown_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(s.Refs().count(), 3u);
  obj = i;
  EXPECT_EQ(i->vtbl->queryInterface(i, vst3::IComponent_iid.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(i->vtbl->release(i), 2u);
  EXPECT_EQ(i->vtbl->release(i), 1u);
  EXPECT_TRUE(s.Refs().Balanced());
  EXPECT_EQ(i->vtbl->release(i), 0u);  // the host's own reference, taken by mistake
  EXPECT_EQ(i->vtbl->release(i), 0u);
  EXPECT_TRUE(s.Refs().OverReleased());
  EXPECT_FALSE(s.Refs().Balanced());
}

}  // namespace
}  // namespace hostkit
