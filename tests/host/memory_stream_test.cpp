/*
 * Checks the in-memory stream as a plug-in sees it, through the IBStream table, and as the host
 * sees it, through direct calls. The two helpers make one transfer and return the result code and
 * the reported count as one value, so a single comparison covers both. Tests then look at the
 * position and the stored bytes to tell what really moved from what was reported. Each stream is
 * local to its test or loop pass, so positions and configured faults don't carry over.
 */
#include "hostkit/memory_stream.h"

#include <gtest/gtest.h>

#include <ostream>

namespace hostkit {
namespace {

using vst3::kInvalidArgument;
using vst3::kResultFalse;
using vst3::kResultOk;
using vst3::tresult;

// Values start at 1, so a byte equals its one-based place: offset 7 holds 8. For the small sizes
// used here none is 0, which sets stored bytes apart from cleared buffers and zero-filled gaps.
std::vector<uint8_t> Bytes(int n) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(i + 1);
  return v;
}

// One read or write through the table, as the plug-in makes it: the answer and the count
// the stream reported.
struct Transfer {
  tresult result;
  int32_t count;
  bool operator==(const Transfer&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Transfer. Without it a failed comparison would print raw bytes.
void PrintTo(const Transfer& t, std::ostream* os) {
  *os << "{result " << t.result << ", count " << t.count << "}";
}

Transfer Read(MemoryStream& s, void* buffer, int32_t n) {
  // Starting at -1 shows whether the stream stored a count at all. A refused call must write 0,
  // not leave the variable as it was.
  int32_t count = -1;
  const tresult r = s.Iface()->vtbl->read(s.Iface(), buffer, n, &count);
  return {r, count};
}

Transfer Write(MemoryStream& s, const void* buffer, int32_t n) {
  int32_t count = -1;
  // The table's write slot takes a non-const pointer, so the cast is needed to pass constant test
  // data.
  const tresult r = s.Iface()->vtbl->write(s.Iface(), const_cast<void*>(buffer), n, &count);
  return {r, count};
}

TEST(MemoryStream, ReadsDeliverFewerBytesAtTheEndWithoutError) {
  MemoryStream s(Bytes(10));
  uint8_t buf[8] = {};
  EXPECT_EQ(Read(s, buf, 8), (Transfer{kResultOk, 8}));
  EXPECT_EQ(buf[7], 8);
  // Ten bytes read in eights give 8, then 2, then 0. The end shows in the count while the result
  // stays kResultOk.
  EXPECT_EQ(Read(s, buf, 8), (Transfer{kResultOk, 2}));
  EXPECT_EQ(buf[0], 9);
  EXPECT_EQ(buf[1], 10);
  EXPECT_EQ(Read(s, buf, 8), (Transfer{kResultOk, 0}));
  EXPECT_EQ(s.Position(), 10);
}

TEST(MemoryStream, NegativeCountsAndNullBuffersAreRefused) {
  MemoryStream s(Bytes(4));
  EXPECT_EQ(Read(s, nullptr, -1), (Transfer{kInvalidArgument, 0}));
  EXPECT_EQ(Read(s, nullptr, 2), (Transfer{kInvalidArgument, 0}));
  EXPECT_EQ(Write(s, nullptr, -5), (Transfer{kInvalidArgument, 0}));
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Bytes().size(), 4u);
  // A null count pointer is allowed.
  uint8_t b = 0;
  // The read delivers the first byte, which confirms again that the refused calls above did not
  // move the position.
  EXPECT_EQ(s.Read(&b, 1, nullptr), kResultOk);
  EXPECT_EQ(b, 1);
}

// Each case starts at position 3 of 10 bytes. Seeking by 4 from the current place gives 7, and by
// 5 from the end gives 15, so a target past the end is valid. A target below zero is refused and
// the position stays at 3.
TEST(MemoryStream, SeekModesAndLimits) {
  struct Case {
    int64_t start;
    int64_t pos;
    int32_t mode;
    tresult result;
    int64_t after;
  } cases[] = {
      {3, 2, vst3::kSeekSet, kResultOk, 2},
      {3, 4, vst3::kSeekCur, kResultOk, 7},
      {3, -3, vst3::kSeekCur, kResultOk, 0},
      {3, -1, vst3::kSeekEnd, kResultOk, 9},
      {3, 5, vst3::kSeekEnd, kResultOk, 15},
      {3, -1, vst3::kSeekSet, kInvalidArgument, 3},
      {3, -4, vst3::kSeekCur, kInvalidArgument, 3},
      {3, -11, vst3::kSeekEnd, kInvalidArgument, 3},
      {3, 0, 3, kInvalidArgument, 3},  // no such mode
  };
  for (const auto& c : cases) {
    MemoryStream s(Bytes(10));
    ASSERT_EQ(s.Seek(c.start, vst3::kSeekSet, nullptr), kResultOk);
    int64_t result = -42;
    EXPECT_EQ(s.Iface()->vtbl->seek(s.Iface(), c.pos, c.mode, &result), c.result)
        << "pos " << c.pos << " mode " << c.mode;
    EXPECT_EQ(s.Position(), c.after);
    // The returned position is compared on success only; after a refusal the test makes no demand
    // on it.
    if (c.result == kResultOk) {
      EXPECT_EQ(result, c.after);
    }
    int64_t told = -1;
    EXPECT_EQ(s.Iface()->vtbl->tell(s.Iface(), &told), kResultOk);
    EXPECT_EQ(told, c.after);
  }
  MemoryStream s;
  EXPECT_EQ(s.Tell(nullptr), kInvalidArgument);
}

TEST(MemoryStream, WritesOverwriteGrowAndZeroFillGaps) {
  MemoryStream s(Bytes(4));
  const uint8_t data[] = {0xA0, 0xA1, 0xA2};
  ASSERT_EQ(s.Seek(2, vst3::kSeekSet, nullptr), kResultOk);
  EXPECT_EQ(Write(s, data, 3), (Transfer{kResultOk, 3}));
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 0xA0, 0xA1, 0xA2}));
  // The stream now holds 5 bytes, so this goes to position 7. Seeking alone adds nothing; the
  // write that follows fills offsets 5 and 6 with zeros and puts its byte at 7.
  ASSERT_EQ(s.Seek(2, vst3::kSeekEnd, nullptr), kResultOk);
  EXPECT_EQ(Write(s, data, 1), (Transfer{kResultOk, 1}));
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 0xA0, 0xA1, 0xA2, 0, 0, 0xA0}));
  // Reading in the gap left by a seek past the end gives nothing.
  ASSERT_EQ(s.Seek(20, vst3::kSeekSet, nullptr), kResultOk);
  uint8_t b = 7;
  EXPECT_EQ(Read(s, &b, 1), (Transfer{kResultOk, 0}));
}

TEST(MemoryStream, ChunkLimitsMakeShortReadsAndWrites) {
  MemoryStream s(Bytes(10));
  s.Faults().max_read_chunk = 3;
  s.Faults().max_write_chunk = 2;
  uint8_t buf[10] = {};
  EXPECT_EQ(Read(s, buf, 10), (Transfer{kResultOk, 3}));
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(buf[3], 0);
  // Reads and writes share one position, so this write starts at 3, where the short read stopped.
  // It replaces the values 4 and 5 with the 1 and 2 just read.
  EXPECT_EQ(Write(s, buf, 10), (Transfer{kResultOk, 2}));
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 3, 1, 2, 6, 7, 8, 9, 10}));
}

TEST(MemoryStream, FailuresStartExactlyAtTheConfiguredByte) {
  MemoryStream s(Bytes(10));
  s.Faults().fail_reads_after = 5;
  uint8_t buf[10] = {};
  EXPECT_EQ(Read(s, buf, 4), (Transfer{kResultOk, 4}));
  // The limit counts bytes, not calls: 4 are already through, so 1 of the 4 wanted is left before
  // the fifth. That short read still succeeds, and the next one fails.
  EXPECT_EQ(Read(s, buf, 4), (Transfer{kResultOk, 1}));  // up to the failing byte
  EXPECT_EQ(Read(s, buf, 4), (Transfer{kResultFalse, 0}));
  EXPECT_EQ(s.Position(), 5);

  MemoryStream w;
  w.Faults().fail_writes_after = 3;
  EXPECT_EQ(Write(w, buf, 2), (Transfer{kResultOk, 2}));
  // The same rule for writes: 2 bytes, then 1, makes the 3 that are allowed, and the failing call
  // stores nothing.
  EXPECT_EQ(Write(w, buf, 2), (Transfer{kResultOk, 1}));
  EXPECT_EQ(Write(w, buf, 2), (Transfer{kResultFalse, 0}));
  EXPECT_EQ(w.Bytes().size(), 3u);

  MemoryStream f(Bytes(3));
  f.Faults().fail_seek = true;
  int64_t pos = -1;
  EXPECT_EQ(f.Seek(1, vst3::kSeekSet, &pos), kResultFalse);
  EXPECT_EQ(f.Tell(&pos), kResultFalse);
  EXPECT_EQ(f.Position(), 0);
}

TEST(MemoryStream, ReportedCountCanLie) {
  for (int32_t lie : {-1, 1000}) {
    MemoryStream s(Bytes(4));
    // The fault replaces just the number handed back, so code that trusts it can be tried with a
    // negative count and with one far larger than its buffer.
    s.Faults().reported_count = lie;
    uint8_t buf[4] = {};
    EXPECT_EQ(Read(s, buf, 2), (Transfer{kResultOk, lie}));
    EXPECT_EQ(s.Position(), 2);  // the real transfer is unchanged
    EXPECT_EQ(Write(s, buf, 1), (Transfer{kResultOk, lie}));
  }
}

TEST(MemoryStream, ReleasesPastTheOwnersReferenceAreRemembered) {
  MemoryStream s;
  vst3::IBStream* i = s.Iface();
  EXPECT_TRUE(s.Refs().Balanced());
  EXPECT_EQ(i->vtbl->release(i), 0u);  // the host's own reference, taken by mistake
  // The count is already 0 here. It must stay there instead of wrapping to a huge unsigned value,
  // and the extra release is noted separately. The stream is a local, so reaching 0 must not free
  // it.
  EXPECT_EQ(i->vtbl->release(i), 0u);
  EXPECT_TRUE(s.Refs().OverReleased());
  EXPECT_FALSE(s.Refs().Balanced());
}

}  // namespace
}  // namespace hostkit
