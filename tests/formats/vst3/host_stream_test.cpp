/*
 * Runs HostStream against FakeStream to pin down how raw result codes and byte counts become
 * heddle errors and lengths. Most tests are tables: a row sets the fake's fields, one call is
 * made, and the returned value or error text is checked, often with the fake's record of calls and
 * its position. The HostStream tests take single operations. The ReadAll tests take its two ways
 * of fetching the rest of a stream: by length when tell and seek work, and otherwise in chunks of
 * 4096 bytes.
 */
#include "formats/vst3/host_stream.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "formats/vst3/fake_stream.h"

namespace vst3::wrapper {
namespace {

using heddle::Error;
using heddle::ErrorKind;
using vst3test::FakeStream;

// The pattern starts 1, 8, 15 and, as 7 is odd, repeats only after 256 bytes, so data read from a
// slightly wrong offset doesn't compare equal.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

// Address space for buffers beyond one call's limit; nothing is ever touched, so
// nothing is committed.
class HugeRegion {
 public:
  explicit HugeRegion(size_t size) : size_(size) {
    // PROT_NONE makes any access to the pages fault, so a test that finishes has also shown that
    // the buffer was passed on without being read or written.
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
  }
  ~HugeRegion() {
    if (base_) munmap(base_, size_);
  }
  uint8_t* data() const { return base_; }
  size_t size() const { return size_; }

 private:
  uint8_t* base_;
  size_t size_;
};

// Codes are expected as eight upper-case hex digits of the 32-bit pattern, so kNoInterface reads
// 0xFFFFFFFF and not as a negative number.
TEST(StreamFailure, TextAndCause) {
  struct Case {
    const char* op;
    tresult code;
    const char* text;
  } cases[] = {
      {"read", kResultFalse, "vst3: stream read failed with tresult 0x00000001"},
      {"write", kNotImplemented, "vst3: stream write failed with tresult 0x00000003"},
      {"seek", kNoInterface, "vst3: stream seek failed with tresult 0xFFFFFFFF"},
      {"tell", 0x7ABCDEF0, "vst3: stream tell failed with tresult 0x7ABCDEF0"},
  };
  for (const Case& c : cases) {
    const Error err = StreamFailure(c.op, c.code);
    EXPECT_EQ(err.Text(), c.text);
    EXPECT_EQ(err.Cause().Text(), "stream failure");
    // Callers add context by wrapping, and the error kind has to remain findable through the added
    // layer.
    EXPECT_TRUE(heddle::Errorf("load: %w", err).Is(ErrorKind::kStreamFailure));
  }
}

TEST(HostStream, NullStreamFailsEveryOperation) {
  HostStream s(nullptr);
  uint8_t buf[4] = {};
  EXPECT_TRUE(s.ReadSome(buf).error().Is(ErrorKind::kNullStream));
  EXPECT_TRUE(s.Write(buf).Is(ErrorKind::kNullStream));
  EXPECT_TRUE(s.Seek(0, kSeekSet).error().Is(ErrorKind::kNullStream));
  EXPECT_TRUE(s.Tell().error().Is(ErrorKind::kNullStream));
  EXPECT_TRUE(s.ReadAll().error().Is(ErrorKind::kNullStream));
  EXPECT_EQ(s.Tell().error().Text(), "nil stream");
}

TEST(HostStream, ReadOutcomes) {
  struct Case {
    const char* name;
    size_t buf_size;
    tresult result;
    std::optional<int32_t> reported_count;
    int32_t read_limit;
    size_t want_count;
    const char* want_error;  // null: success
    // An empty buffer must succeed without reaching the stream, hence 0 calls in that row.
    int want_calls;
  } cases[] = {
      {"whole", 16, kResultOk, {}, INT32_MAX, 16, nullptr, 1},
      {"short", 16, kResultOk, {}, 5, 5, nullptr, 1},
      {"empty buffer", 0, kResultOk, {}, INT32_MAX, 0, nullptr, 0},
      {"failed",
       16,
       kResultFalse,
       {},
       INT32_MAX,
       0,
       "vst3: stream read failed with tresult 0x00000001",
       1},
      {"negative count", 16, kResultOk, -1, INT32_MAX, 0, "invalid length", 1},
      {"count beyond buffer", 16, kResultOk, 17, INT32_MAX, 0, "invalid length", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 32 bytes are twice the largest buffer, so the whole read is bounded by the buffer and not by
    // the end of the data.
    FakeStream f(Counting(32));
    f.read_result = c.result;
    // Only the reported count is falsified; the fake still copies at most 16 bytes. Accepting 17
    // for a buffer of 16 would send callers past its end, and -1 would turn into a huge size_t.
    f.read_count = c.reported_count;
    f.read_limit = c.read_limit;
    std::vector<uint8_t> buf(c.buf_size);
    const heddle::Result<size_t> got = HostStream(f.Stream()).ReadSome(buf);
    EXPECT_EQ(f.reads, c.want_calls);
    if (c.want_error) {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().Text(), c.want_error);
    } else {
      ASSERT_TRUE(got) << got.error().Text();
      EXPECT_EQ(*got, c.want_count);
      const std::vector<uint8_t> want = Counting(32);
      EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + c.want_count, want.begin()));
    }
  }
}

// The reported count has to equal the request exactly: for 10 bytes, both 9 and 11 are a short
// write.
TEST(HostStream, WriteOutcomes) {
  struct Case {
    const char* name;
    size_t size;
    tresult result;
    std::optional<int32_t> reported_count;
    const char* want_error;  // null: success
    int want_calls;
  } cases[] = {
      {"whole", 10, kResultOk, {}, nullptr, 1},
      {"nine of ten", 10, kResultOk, 9, "short write", 1},
      {"more than asked", 10, kResultOk, 11, "short write", 1},
      {"empty", 0, kResultOk, {}, nullptr, 0},
      {"failed", 10, kInternalError, {}, "vst3: stream write failed with tresult 0x00000004", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f;
    f.write_result = c.result;
    f.write_count = c.reported_count;
    const std::vector<uint8_t> buf = Counting(c.size);
    const Error err = HostStream(f.Stream()).Write(buf);
    EXPECT_EQ(f.writes, c.want_calls);
    if (c.want_error) {
      EXPECT_EQ(err.Text(), c.want_error);
    } else {
      EXPECT_FALSE(err) << err.Text();
      EXPECT_EQ(f.written, buf);
    }
  }
}

TEST(HostStream, SeekAndTell) {
  FakeStream f(Counting(100));
  HostStream s(f.Stream());
  // The seeks build on each other: 30, then 30 - 5 = 25, then 100 - 1 = 99 counted from the end.
  EXPECT_EQ(*s.Seek(30, kSeekSet), 30);
  EXPECT_EQ(*s.Seek(-5, kSeekCur), 25);
  EXPECT_EQ(*s.Seek(-1, kSeekEnd), 99);
  EXPECT_EQ(*s.Tell(), 99);

  f.seek_result = kInvalidArgument;
  f.tell_result = kNotImplemented;
  EXPECT_EQ(s.Seek(0, kSeekSet).error().Text(), "vst3: stream seek failed with tresult 0x00000002");
  EXPECT_EQ(s.Tell().error().Text(), "vst3: stream tell failed with tresult 0x00000003");
}

// Calls beyond 2147483647 bytes are cut to that; a write sends the rest after.
TEST(HostStream, OneCallIsClampedToInt32) {
  // 3 GiB is 3221225472 bytes, which a write must split into 2147483647 and 1073741825.
  HugeRegion region(size_t{3} << 30);
  ASSERT_NE(region.data(), nullptr);
  std::span<uint8_t> huge(region.data(), region.size());

  FakeStream f;
  // With a limit of 0 the fake copies nothing into the inaccessible region, and a count of 0 is
  // still a successful read.
  f.read_limit = 0;
  const heddle::Result<size_t> got = HostStream(f.Stream()).ReadSome(huge);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, 0u);
  ASSERT_EQ(f.asked.size(), 1u);
  EXPECT_EQ(f.asked[0], 0x7FFFFFFF);

  FakeStream out;
  // Keeping the bytes would make the fake read the region and fault.
  out.keep_written = false;
  const Error err = HostStream(out.Stream()).Write(huge);
  EXPECT_FALSE(err) << err.Text();
  const std::vector<int32_t> want = {0x7FFFFFFF, static_cast<int32_t>(huge.size() - 0x7FFFFFFF)};
  EXPECT_EQ(out.asked, want);
}

TEST(ReadAll, Outcomes) {
  struct Case {
    const char* name;
    size_t size;
    int64_t start;
    vst3::tresult tell_result;
    // -2 means that no seek fails. It can't be -1, which the fake takes as a failure of every
    // mode.
    int32_t fail_seek_mode;
    int32_t read_limit;
    // A false end of 80 over 50 real bytes must give the 50 bytes that arrive, not an error and
    // not a buffer padded to 80.
    std::optional<int64_t> end;
    size_t want_from, want_to;
    int64_t want_pos;
  } cases[] = {
      {"from byte 10 of 100", 100, 10, 0, -2, INT32_MAX, {}, 10, 100, 100},
      {"empty stream", 0, 0, 0, -2, INT32_MAX, {}, 0, 0, 0},
      {"at its end", 100, 100, 0, -2, INT32_MAX, {}, 0, 0, 100},
      {"beyond its end", 100, 120, 0, -2, INT32_MAX, {}, 0, 0, 120},
      {"short reads", 1000, 3, 0, -2, 7, {}, 3, 1000, 1000},
      {"ends before its length", 50, 0, 0, -2, INT32_MAX, 80, 0, 50, 50},
      // Chunked fallbacks: read from wherever the stream stands.
      {"tell fails", 10000, 100, vst3::kNotImplemented, -2, INT32_MAX, {}, 100, 10000, 10000},
      {"seek to end fails", 9000, 5, 0, kSeekEnd, INT32_MAX, {}, 5, 9000, 9000},
      {"chunk of exactly 4096",
       4096 * 2 + 10,
       10,
       vst3::kNotImplemented,
       -2,
       INT32_MAX,
       {},
       10,
       4096 * 2 + 10,
       4096 * 2 + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f(Counting(c.size));
    f.pos = c.start;
    f.tell_result = c.tell_result;
    if (c.fail_seek_mode != -2) {
      // The fake needs both fields: the result says how a seek fails, the mode which seeks do.
      // With kSeekEnd, only the probe for the length is refused.
      f.seek_result = vst3::kNotImplemented;
      f.fail_seek_mode = c.fail_seek_mode;
    }
    f.read_limit = c.read_limit;
    f.end = c.end;
    auto got = HostStream(f.Stream()).ReadAll();
    ASSERT_TRUE(got) << got.error().Text();
    std::vector<uint8_t> all = Counting(c.size);
    EXPECT_EQ(*got, std::vector<uint8_t>(all.begin() + c.want_from, all.begin() + c.want_to));
    // Finding the length moves the stream to its end, so it has to be put back. A start at 120 of
    // 100 bytes must still stand at 120 afterwards.
    EXPECT_EQ(f.pos, c.want_pos);
  }
}

TEST(ReadAll, UnseekableStreamsReadInChunksOf4096) {
  FakeStream f(Counting(4096 * 3 + 5));
  f.tell_result = vst3::kNotImplemented;
  ASSERT_TRUE(HostStream(f.Stream()).ReadAll());
  // 12293 bytes are three full chunks and 5 bytes more. The fourth call still asks for 4096, gets
  // 5, and that short count ends the reading without a fifth call.
  std::vector<int32_t> want(4, 4096);
  EXPECT_EQ(f.asked, want) << "stops after the short fourth chunk";
}

TEST(ReadAll, Failures) {
  struct Case {
    const char* name;
    bool chunked;
    int fail_read_at;
    bool fail_seek_back;
    const char* want_text;
  } cases[] = {
      {"read error after one read", false, 1, false,
       "vst3: stream read failed with tresult 0x00000001"},
      {"chunked read error", true, 1, false, "vst3: stream read failed with tresult 0x00000001"},
      {"seek back of an empty rest fails", false, -1, true,
       "vst3: stream seek failed with tresult 0x00000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty stream leaves nothing to read, so the only possible failure in that row is the seek
    // back, which must be reported all the same.
    FakeStream f(Counting(c.fail_seek_back ? 0 : 20000));
    // Whole chunks, so that chunked reading goes on to the failing call.
    f.read_limit = c.chunked ? 4096 : 1000;
    if (c.chunked) f.tell_result = vst3::kNotImplemented;
    if (c.fail_read_at >= 0) {
      f.read_result = vst3::kResultFalse;
      // Failing from the second call on means that some bytes have already arrived; they must not
      // come back as a successful partial result.
      f.fail_read_at = c.fail_read_at;
    }
    if (c.fail_seek_back) {
      f.seek_result = vst3::kResultFalse;
      // Restricted to kSeekSet, so that the seek to the end still works and the failure hits the
      // return to the start.
      f.fail_seek_mode = kSeekSet;
    }
    auto got = HostStream(f.Stream()).ReadAll();
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().Text(), c.want_text);
  }
}

TEST(ReadAll, RefusesMoreThan256MiBWithoutReading) {
  // One byte over is the smallest length to refuse; 2^40 over would look acceptable if the length
  // were cut to 32 bits.
  for (int64_t excess : {int64_t{1}, int64_t{1} << 40}) {
    FakeStream f(Counting(64));
    f.end = 268435456 + excess;
    auto got = HostStream(f.Stream()).ReadAll();
    ASSERT_FALSE(got);
    EXPECT_TRUE(got.error().Is(ErrorKind::kInvalidLength));
    EXPECT_EQ(f.reads, 0);
    EXPECT_EQ(f.pos, *f.end) << "left at its end";
  }
}

TEST(ReadAll, ChunkedReadingStopsAt256MiB) {
  FakeStream f;
  // No chunk ever comes back short, so only the size limit can end the loop.
  f.endless = true;
  f.tell_result = vst3::kNotImplemented;
  auto got = HostStream(f.Stream()).ReadAll();
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(ErrorKind::kInvalidLength));
  // 65536 chunks of 4096 fill the limit exactly. One more is read before the total is seen to be
  // too large, so pos ends 4096 past it.
  EXPECT_EQ(f.pos, 268435456 + 4096) << "the chunk that would pass the limit is refused";
}

TEST(HostStream, ReadsExactlyAcrossShortReads) {
  FakeStream f(Counting(10));
  f.read_limit = 4;
  HostStream s(f.Stream());
  std::vector<uint8_t> buf(10);
  EXPECT_FALSE(heddle::state::ReadExactly(s, buf));
  EXPECT_EQ(buf, Counting(10));
  // 10 bytes at 4 per read arrive as 4, 4 and 2.
  EXPECT_EQ(f.reads, 3);
  EXPECT_TRUE(heddle::state::ReadExactly(s, buf).Is(ErrorKind::kShortRead)) << "at the end";
}

}  // namespace
}  // namespace vst3::wrapper
