/*
 * Checks how results of a VST3 stream become counts and errors, using a FakeStream whose fields a
 * test sets before the call and reads afterwards. The wrapper makes the single calls and refuses
 * impossible counts; ReadAll builds on it, sizing the rest of the stream by seeking, or reading
 * chunk by chunk where it can't. The reader and writer adapters sit on a wrapper and give the
 * state code end of stream and full writes. Failures travel as errors from which AsStreamError
 * recovers the operation and result code, even through wrapping.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "heddle/fake_stream.h"
#include "heddle/state/io.h"
#include "heddle/stream/stream_error.h"
#include "heddle/stream/stream_io.h"
#include "heddle/stream/stream_wrapper.h"

namespace heddle::stream {
namespace {

using testing::FakeStream;

// Since 7 is odd, the bytes run through 256 different values before repeating, so a short slip
// shows in a comparison. A slip by a whole 4096 byte chunk would not, as 4096 is a multiple of
// 256; the length and position checks show that one.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

// Address space for buffers beyond one call's limit; nothing is ever touched, so
// nothing is committed.
class HugeRegion {
 public:
  // PROT_NONE makes a read or write of the region fault, so a test that passes it on must keep the
  // fake from copying. If the mapping fails, data() is null and the caller has to check it first.
  explicit HugeRegion(size_t size) : size_(size) {
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
  }
  ~HugeRegion() {
    if (base_) munmap(base_, size_);
  }
  uint8_t* data() const { return base_; }
  size_t size() const { return size_; }

 private:
  // Null when the mapping failed; the destructor then unmaps nothing.
  uint8_t* base_;
  size_t size_;
};

TEST(StreamError, TextCauseAndFields) {
  // The code is printed as eight unsigned hex digits, which is why kNoInterface, with every bit
  // set, reads 0xFFFFFFFF.
  struct Case {
    const char* op;
    vst3::tresult code;
    const char* text;
  } cases[] = {
      {"read", vst3::kResultFalse, "vst3: stream read failed with tresult 0x00000001"},
      {"write", vst3::kNotImplemented, "vst3: stream write failed with tresult 0x00000003"},
      {"seek", vst3::kNoInterface, "vst3: stream seek failed with tresult 0xFFFFFFFF"},
      {"tell", 0x7ABCDEF0, "vst3: stream tell failed with tresult 0x7ABCDEF0"},
  };
  for (const Case& c : cases) {
    Error err = NewStreamError(c.op, c.code);
    EXPECT_EQ(err.Text(), c.text);
    EXPECT_TRUE(err.Is(ErrorKind::kStreamFailure));
    EXPECT_EQ(err.Cause().Text(), "stream failure");
    // Two layers of %w stand between the caller and the stream error, so the search has to follow
    // the chain of causes rather than look at the outermost error.
    auto found = AsStreamError(Errorf("set component state: %w", Errorf("load: %w", err)));
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(found->op, c.op);
    EXPECT_EQ(found->code, c.code);
  }
}

TEST(StreamError, OnlyStreamFailuresAreFound) {
  // Neither the text nor the kind is enough alone. The first entry has the right text without the
  // kind, the second the kind under a foreign text, and the third has both but only seven hex
  // digits.
  const Error lookalikes[] = {
      Error::Message("vst3: stream read failed with tresult 0x00000001"),
      Errorf("read: %w", Error::OfKind(ErrorKind::kStreamFailure)),
      Error::Message("vst3: stream read failed with tresult 0x0000001",
                     Error::OfKind(ErrorKind::kStreamFailure)),
      Error::OfKind(ErrorKind::kShortWrite),
      Error(),
  };
  for (const Error& e : lookalikes) EXPECT_FALSE(AsStreamError(e)) << e.Text();
}

TEST(StreamWrapper, NilStreamFailsEveryOperation) {
  StreamWrapper w = NewStreamWrapper(nullptr);
  uint8_t buf[4] = {};
  Error err;
  EXPECT_EQ(w.Read(buf, err), 0);
  EXPECT_TRUE(err.Is(ErrorKind::kNilStream));
  // Cleared so that the error left by Read can't satisfy the check on Write.
  err = {};
  EXPECT_EQ(w.Write(buf, err), 0);
  EXPECT_TRUE(err.Is(ErrorKind::kNilStream));
  EXPECT_TRUE(w.Seek(0, kIBSeekSet).error().Is(ErrorKind::kNilStream));
  EXPECT_TRUE(w.Tell().error().Is(ErrorKind::kNilStream));
  EXPECT_TRUE(w.ReadAll().error().Is(ErrorKind::kNilStream));
}

// A short read is a success: 5 of 16 bytes give 5 and no error. A count outside 0 to 16 is an
// invalid length and comes back as 0, so a caller never indexes past its buffer with it. An empty
// buffer is answered without calling the stream.
TEST(StreamWrapper, ReadOutcomes) {
  struct Case {
    const char* name;
    size_t buf_size;
    vst3::tresult result;
    // Empty leaves the count to the fake; a value is reported in its place, whatever was really
    // read.
    std::optional<int32_t> reported_count;
    int32_t read_limit;
    int32_t want_count;
    std::optional<ErrorKind> want_kind;
    int want_calls;
  } cases[] = {
      {"whole", 16, vst3::kResultOk, {}, INT32_MAX, 16, {}, 1},
      {"short", 16, vst3::kResultOk, {}, 5, 5, {}, 1},
      {"empty buffer", 0, vst3::kResultOk, {}, INT32_MAX, 0, {}, 0},
      {"failed", 16, vst3::kResultFalse, {}, INT32_MAX, 0, ErrorKind::kStreamFailure, 1},
      {"negative count", 16, vst3::kResultOk, -1, INT32_MAX, 0, ErrorKind::kInvalidLength, 1},
      {"count beyond buffer", 16, vst3::kResultOk, 17, INT32_MAX, 0, ErrorKind::kInvalidLength, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f(Counting(32));
    f.read_result = c.result;
    f.read_count = c.reported_count;
    f.read_limit = c.read_limit;
    StreamWrapper w(f.Stream());
    std::vector<uint8_t> buf(c.buf_size);
    Error err;
    EXPECT_EQ(w.Read(buf, err), c.want_count);
    EXPECT_EQ(f.reads, c.want_calls);
    if (c.want_kind) {
      EXPECT_TRUE(err.Is(*c.want_kind)) << err.Text();
    } else {
      EXPECT_FALSE(err) << err.Text();
      std::vector<uint8_t> want = Counting(32);
      // Just the first want_count bytes are compared, since a short read leaves the rest of the
      // buffer as it was.
      EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + c.want_count, want.begin()));
    }
  }
}

TEST(StreamWrapper, FailedReadCarriesOpAndCode) {
  FakeStream f(Counting(8));
  f.read_result = vst3::kResultFalse;
  StreamWrapper w(f.Stream());
  uint8_t buf[8];
  Error err;
  w.Read(buf, err);
  auto se = AsStreamError(err);
  ASSERT_TRUE(se);
  EXPECT_EQ(se->op, "read");
  EXPECT_EQ(se->code, 1);
  EXPECT_TRUE(err.Text().ends_with("0x00000001"));
}

// A write differs from a read in that a count other than the one asked for is an error. The count
// is still returned beside it, so 9 of 10 gives 9 with kShortWrite, while a failed result gives 0.
TEST(StreamWrapper, WriteOutcomes) {
  struct Case {
    const char* name;
    size_t size;
    vst3::tresult result;
    std::optional<int32_t> reported_count;
    int32_t want_count;
    std::optional<ErrorKind> want_kind;
    int want_calls;
  } cases[] = {
      {"whole", 10, vst3::kResultOk, {}, 10, {}, 1},
      {"nine of ten", 10, vst3::kResultOk, 9, 9, ErrorKind::kShortWrite, 1},
      {"more than asked", 10, vst3::kResultOk, 11, 11, ErrorKind::kShortWrite, 1},
      {"empty", 0, vst3::kResultOk, {}, 0, {}, 0},
      {"failed", 10, vst3::kInternalError, {}, 0, ErrorKind::kStreamFailure, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f;
    f.write_result = c.result;
    f.write_count = c.reported_count;
    StreamWrapper w(f.Stream());
    std::vector<uint8_t> buf = Counting(c.size);
    Error err;
    EXPECT_EQ(w.Write(buf, err), c.want_count);
    EXPECT_EQ(f.writes, c.want_calls);
    if (c.want_kind) {
      EXPECT_TRUE(err.Is(*c.want_kind)) << err.Text();
    } else {
      EXPECT_FALSE(err) << err.Text();
      EXPECT_EQ(f.written, buf);
    }
  }
  // The table above checks just the kind; here the failed write must also name its operation and
  // keep its code.
  FakeStream f;
  f.write_result = vst3::kInternalError;
  StreamWrapper w(f.Stream());
  Error err;
  w.Write(Counting(3), err);
  auto se = AsStreamError(err);
  ASSERT_TRUE(se);
  EXPECT_EQ(se->op, "write");
  EXPECT_EQ(se->code, vst3::kInternalError);
}

TEST(StreamWrapper, SeekAndTell) {
  FakeStream f(Counting(100));
  StreamWrapper w(f.Stream());
  // The three modes build on each other: 30 from the start, 30 - 5 = 25 from there, and 100 - 1 =
  // 99 from the end.
  EXPECT_EQ(*w.Seek(30, kIBSeekSet), 30);
  EXPECT_EQ(*w.Seek(-5, kIBSeekCur), 25);
  EXPECT_EQ(*w.Seek(-1, kIBSeekEnd), 99);
  EXPECT_EQ(*w.Tell(), 99);

  // Set only now, as the calls above need a stream that works. The two codes differ, so a mix-up
  // of seek and tell would show.
  f.seek_result = vst3::kInvalidArgument;
  f.tell_result = vst3::kNotImplemented;
  auto seek_err = AsStreamError(w.Seek(0, kIBSeekSet).error());
  auto tell_err = AsStreamError(w.Tell().error());
  ASSERT_TRUE(seek_err && tell_err);
  EXPECT_EQ(seek_err->op, "seek");
  EXPECT_EQ(seek_err->code, vst3::kInvalidArgument);
  EXPECT_EQ(tell_err->op, "tell");
  EXPECT_EQ(tell_err->code, vst3::kNotImplemented);
}

// Calls beyond 2147483647 bytes are cut to that; the writer adapter sends the rest after.
TEST(StreamWrapper, OneCallIsClampedToInt32) {
  // 3 GiB is 3221225472 bytes, more than one call can take but less than two, so the writer needs
  // exactly two calls: 2147483647 bytes and then 1073741825.
  HugeRegion region(size_t{3} << 30);
  ASSERT_NE(region.data(), nullptr);
  std::span<uint8_t> huge(region.data(), region.size());

  FakeStream f;
  // With no bytes to hand over, the fake records the size asked for and leaves the untouchable
  // buffer alone.
  f.read_limit = 0;
  StreamWrapper w(f.Stream());
  Error err;
  EXPECT_EQ(w.Read(huge, err), 0);
  ASSERT_EQ(f.asked.size(), 1u);
  EXPECT_EQ(f.asked[0], 0x7FFFFFFF);

  FakeStream out;
  // Keeping the bytes would mean reading the region, which faults.
  out.keep_written = false;
  StreamWrapper wo(out.Stream());
  StreamWriter writer(wo);
  EXPECT_EQ(writer.Write(huge, err), huge.size());
  EXPECT_FALSE(err) << err.Text();
  std::vector<int32_t> want = {0x7FFFFFFF, static_cast<int32_t>(huge.size() - 0x7FFFFFFF)};
  EXPECT_EQ(out.asked, want);
}

// Success means the bytes from the start position on, with the stream left after them. From byte
// 10 of 100 that is 90 bytes and position 100. A stream standing past its end gives nothing and
// goes back to where it stood, here 120. If the end reported is 80 but the data stops at 50, the
// 50 bytes are the answer, not an error.
TEST(ReadAll, Outcomes) {
  struct Case {
    const char* name;
    size_t size;
    int64_t start;
    vst3::tresult tell_result;
    // -2 marks a row in which no seek fails; other values name the one seek mode that does.
    int32_t fail_seek_mode;
    int32_t read_limit;
    std::optional<int64_t> end;
    // Half-open range of the counting bytes expected back; equal bounds mean an empty result.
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
      {"seek to end fails", 9000, 5, 0, kIBSeekEnd, INT32_MAX, {}, 5, 9000, 9000},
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
  // The last row leaves 8202 - 10 = 8192 bytes, two full chunks, so only a further read that
  // returns nothing can tell that the stream is over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f(Counting(c.size));
    f.pos = c.start;
    f.tell_result = c.tell_result;
    if (c.fail_seek_mode != -2) {
      f.seek_result = vst3::kNotImplemented;
      f.fail_seek_mode = c.fail_seek_mode;
    }
    f.read_limit = c.read_limit;
    f.end = c.end;
    StreamWrapper w(f.Stream());
    auto got = w.ReadAll();
    ASSERT_TRUE(got) << got.error().Text();
    std::vector<uint8_t> all = Counting(c.size);
    EXPECT_EQ(*got, std::vector<uint8_t>(all.begin() + c.want_from, all.begin() + c.want_to));
    EXPECT_EQ(f.pos, c.want_pos);
  }
}

TEST(ReadAll, UnseekableStreamsReadInChunksOf4096) {
  FakeStream f(Counting(4096 * 3 + 5));
  f.tell_result = vst3::kNotImplemented;
  StreamWrapper w(f.Stream());
  ASSERT_TRUE(w.ReadAll());
  // Of 12293 bytes three chunks take 12288. The fourth asks for 4096 and gets 5, and a short chunk
  // counts as the end, so no fifth call follows.
  std::vector<int32_t> want(4, 4096);
  EXPECT_EQ(f.asked, want) << "stops after the short fourth chunk";
}

TEST(ReadAll, Failures) {
  struct Case {
    const char* name;
    bool chunked;
    // 1 lets one read through and fails the next; -1 leaves reads alone.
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
    // 20000 bytes can't be had in one read of 1000 or 4096, so the failing call is reached. The
    // seek case needs an empty stream instead.
    FakeStream f(Counting(c.fail_seek_back ? 0 : 20000));
    // Whole chunks, so that chunked reading goes on to the failing call.
    f.read_limit = c.chunked ? 4096 : 1000;
    if (c.chunked) f.tell_result = vst3::kNotImplemented;
    if (c.fail_read_at >= 0) {
      f.read_result = vst3::kResultFalse;
      f.fail_read_at = c.fail_read_at;
    }
    if (c.fail_seek_back) {
      f.seek_result = vst3::kResultFalse;
      // Only the way back fails. A failed seek to the end merely switches to chunks, but here the
      // stream has already moved, so the error must reach the caller.
      f.fail_seek_mode = kIBSeekSet;
    }
    StreamWrapper w(f.Stream());
    auto got = w.ReadAll();
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().Text(), c.want_text);
  }
}

TEST(ReadAll, RefusesMoreThan256MiBWithoutReading) {
  // The large excess guards against narrowing: the low 32 bits of 268435456 + 2^40 are 268435456
  // again, which is not above the limit.
  for (int64_t excess : {int64_t{1}, int64_t{1} << 40}) {
    FakeStream f(Counting(64));
    f.end = 268435456 + excess;
    StreamWrapper w(f.Stream());
    auto got = w.ReadAll();
    ASSERT_FALSE(got);
    EXPECT_TRUE(got.error().Is(ErrorKind::kInvalidLength));
    EXPECT_EQ(f.reads, 0);
    // The size is found by seeking to the end, and a refusal does not seek back.
    EXPECT_EQ(f.pos, *f.end) << "left at its end";
  }
}

TEST(ReadAll, ChunkedReadingStopsAt256MiB) {
  FakeStream f;
  f.endless = true;
  f.tell_result = vst3::kNotImplemented;
  StreamWrapper w(f.Stream());
  auto got = w.ReadAll();
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(ErrorKind::kInvalidLength));
  // 65536 chunks fill the limit exactly. The next one has been read from the stream before it is
  // refused, so the position includes it.
  EXPECT_EQ(f.pos, 268435456 + 4096) << "the chunk that would pass the limit is refused";
}

TEST(StreamReader, EndOfStreamIsEOF) {
  FakeStream f(Counting(10));
  // Ten bytes arrive as 4, 4 and 2, so ReadFull has to keep asking until the buffer is full.
  f.read_limit = 4;
  StreamWrapper w(f.Stream());
  StreamReader r(w);
  std::vector<uint8_t> buf(10);
  EXPECT_FALSE(state::ReadFull(r, buf));
  EXPECT_EQ(buf, Counting(10));
  Error err;
  // A read with nothing left returns 0 together with kErrEof, which lets a reading loop end.
  EXPECT_EQ(r.Read(buf, err), 0u);
  EXPECT_TRUE(err.Is(state::kErrEof));
}

TEST(StreamWriter, ShortWriteStops) {
  FakeStream f;
  f.write_count = 3;
  StreamWrapper w(f.Stream());
  StreamWriter out(w);
  Error err = state::WriteAll(out, Counting(10));
  EXPECT_TRUE(err.Is(ErrorKind::kShortWrite));
  // Three of ten bytes were taken and the other seven are not tried again. Going on after a call
  // is only for sizes that were cut to the limit.
  EXPECT_EQ(f.writes, 1);
}

}  // namespace
}  // namespace heddle::stream
