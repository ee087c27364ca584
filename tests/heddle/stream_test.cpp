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

std::vector<uint8_t> counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

// Address space for buffers beyond one call's limit; nothing is ever touched, so
// nothing is committed.
class HugeRegion {
 public:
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
  uint8_t* base_;
  size_t size_;
};

TEST(StreamError, TextCauseAndFields) {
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
    EXPECT_EQ(err.text(), c.text);
    EXPECT_TRUE(err.is(ErrorKind::StreamFailure));
    EXPECT_EQ(err.cause().text(), "stream failure");
    auto found = AsStreamError(errorf("set component state: %w", errorf("load: %w", err)));
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(found->Op, c.op);
    EXPECT_EQ(found->Code, c.code);
  }
}

TEST(StreamError, OnlyStreamFailuresAreFound) {
  const Error lookalikes[] = {
      Error::message("vst3: stream read failed with tresult 0x00000001"),
      errorf("read: %w", Error::ofKind(ErrorKind::StreamFailure)),
      Error::message("vst3: stream read failed with tresult 0x0000001",
                     Error::ofKind(ErrorKind::StreamFailure)),
      Error::ofKind(ErrorKind::ShortWrite),
      Error(),
  };
  for (const Error& e : lookalikes) EXPECT_FALSE(AsStreamError(e)) << e.text();
}

TEST(StreamWrapper, NilStreamFailsEveryOperation) {
  StreamWrapper w = NewStreamWrapper(nullptr);
  uint8_t buf[4] = {};
  Error err;
  EXPECT_EQ(w.Read(buf, err), 0);
  EXPECT_TRUE(err.is(ErrorKind::NilStream));
  err = {};
  EXPECT_EQ(w.Write(buf, err), 0);
  EXPECT_TRUE(err.is(ErrorKind::NilStream));
  EXPECT_TRUE(w.Seek(0, kIBSeekSet).error().is(ErrorKind::NilStream));
  EXPECT_TRUE(w.Tell().error().is(ErrorKind::NilStream));
  EXPECT_TRUE(w.ReadAll().error().is(ErrorKind::NilStream));
}

TEST(StreamWrapper, ReadOutcomes) {
  struct Case {
    const char* name;
    size_t bufSize;
    vst3::tresult result;
    std::optional<int32_t> reportedCount;
    int32_t readLimit;
    int32_t wantCount;
    std::optional<ErrorKind> wantKind;
    int wantCalls;
  } cases[] = {
      {"whole", 16, vst3::kResultOk, {}, INT32_MAX, 16, {}, 1},
      {"short", 16, vst3::kResultOk, {}, 5, 5, {}, 1},
      {"empty buffer", 0, vst3::kResultOk, {}, INT32_MAX, 0, {}, 0},
      {"failed", 16, vst3::kResultFalse, {}, INT32_MAX, 0, ErrorKind::StreamFailure, 1},
      {"negative count", 16, vst3::kResultOk, -1, INT32_MAX, 0, ErrorKind::InvalidLength, 1},
      {"count beyond buffer", 16, vst3::kResultOk, 17, INT32_MAX, 0, ErrorKind::InvalidLength, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f(counting(32));
    f.readResult = c.result;
    f.readCount = c.reportedCount;
    f.readLimit = c.readLimit;
    StreamWrapper w(f.stream());
    std::vector<uint8_t> buf(c.bufSize);
    Error err;
    EXPECT_EQ(w.Read(buf, err), c.wantCount);
    EXPECT_EQ(f.reads, c.wantCalls);
    if (c.wantKind) {
      EXPECT_TRUE(err.is(*c.wantKind)) << err.text();
    } else {
      EXPECT_FALSE(err) << err.text();
      std::vector<uint8_t> want = counting(32);
      EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + c.wantCount, want.begin()));
    }
  }
}

TEST(StreamWrapper, FailedReadCarriesOpAndCode) {
  FakeStream f(counting(8));
  f.readResult = vst3::kResultFalse;
  StreamWrapper w(f.stream());
  uint8_t buf[8];
  Error err;
  w.Read(buf, err);
  auto se = AsStreamError(err);
  ASSERT_TRUE(se);
  EXPECT_EQ(se->Op, "read");
  EXPECT_EQ(se->Code, 1);
  EXPECT_TRUE(err.text().ends_with("0x00000001"));
}

TEST(StreamWrapper, WriteOutcomes) {
  struct Case {
    const char* name;
    size_t size;
    vst3::tresult result;
    std::optional<int32_t> reportedCount;
    int32_t wantCount;
    std::optional<ErrorKind> wantKind;
    int wantCalls;
  } cases[] = {
      {"whole", 10, vst3::kResultOk, {}, 10, {}, 1},
      {"nine of ten", 10, vst3::kResultOk, 9, 9, ErrorKind::ShortWrite, 1},
      {"more than asked", 10, vst3::kResultOk, 11, 11, ErrorKind::ShortWrite, 1},
      {"empty", 0, vst3::kResultOk, {}, 0, {}, 0},
      {"failed", 10, vst3::kInternalError, {}, 0, ErrorKind::StreamFailure, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f;
    f.writeResult = c.result;
    f.writeCount = c.reportedCount;
    StreamWrapper w(f.stream());
    std::vector<uint8_t> buf = counting(c.size);
    Error err;
    EXPECT_EQ(w.Write(buf, err), c.wantCount);
    EXPECT_EQ(f.writes, c.wantCalls);
    if (c.wantKind) {
      EXPECT_TRUE(err.is(*c.wantKind)) << err.text();
    } else {
      EXPECT_FALSE(err) << err.text();
      EXPECT_EQ(f.written, buf);
    }
  }
  FakeStream f;
  f.writeResult = vst3::kInternalError;
  StreamWrapper w(f.stream());
  Error err;
  w.Write(counting(3), err);
  auto se = AsStreamError(err);
  ASSERT_TRUE(se);
  EXPECT_EQ(se->Op, "write");
  EXPECT_EQ(se->Code, vst3::kInternalError);
}

TEST(StreamWrapper, SeekAndTell) {
  FakeStream f(counting(100));
  StreamWrapper w(f.stream());
  EXPECT_EQ(*w.Seek(30, kIBSeekSet), 30);
  EXPECT_EQ(*w.Seek(-5, kIBSeekCur), 25);
  EXPECT_EQ(*w.Seek(-1, kIBSeekEnd), 99);
  EXPECT_EQ(*w.Tell(), 99);

  f.seekResult = vst3::kInvalidArgument;
  f.tellResult = vst3::kNotImplemented;
  auto seekErr = AsStreamError(w.Seek(0, kIBSeekSet).error());
  auto tellErr = AsStreamError(w.Tell().error());
  ASSERT_TRUE(seekErr && tellErr);
  EXPECT_EQ(seekErr->Op, "seek");
  EXPECT_EQ(seekErr->Code, vst3::kInvalidArgument);
  EXPECT_EQ(tellErr->Op, "tell");
  EXPECT_EQ(tellErr->Code, vst3::kNotImplemented);
}

// Calls beyond 2147483647 bytes are cut to that; the writer adapter sends the rest after.
TEST(StreamWrapper, OneCallIsClampedToInt32) {
  HugeRegion region(size_t{3} << 30);
  ASSERT_NE(region.data(), nullptr);
  std::span<uint8_t> huge(region.data(), region.size());

  FakeStream f;
  f.readLimit = 0;
  StreamWrapper w(f.stream());
  Error err;
  EXPECT_EQ(w.Read(huge, err), 0);
  ASSERT_EQ(f.asked.size(), 1u);
  EXPECT_EQ(f.asked[0], 0x7FFFFFFF);

  FakeStream out;
  out.keepWritten = false;
  StreamWrapper wo(out.stream());
  StreamWriter writer(wo);
  EXPECT_EQ(writer.Write(huge, err), huge.size());
  EXPECT_FALSE(err) << err.text();
  std::vector<int32_t> want = {0x7FFFFFFF, static_cast<int32_t>(huge.size() - 0x7FFFFFFF)};
  EXPECT_EQ(out.asked, want);
}

TEST(ReadAll, Outcomes) {
  struct Case {
    const char* name;
    size_t size;
    int64_t start;
    vst3::tresult tellResult;
    int32_t failSeekMode;
    int32_t readLimit;
    std::optional<int64_t> end;
    size_t wantFrom, wantTo;
    int64_t wantPos;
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f(counting(c.size));
    f.pos = c.start;
    f.tellResult = c.tellResult;
    if (c.failSeekMode != -2) {
      f.seekResult = vst3::kNotImplemented;
      f.failSeekMode = c.failSeekMode;
    }
    f.readLimit = c.readLimit;
    f.end = c.end;
    StreamWrapper w(f.stream());
    auto got = w.ReadAll();
    ASSERT_TRUE(got) << got.error().text();
    std::vector<uint8_t> all = counting(c.size);
    EXPECT_EQ(*got, std::vector<uint8_t>(all.begin() + c.wantFrom, all.begin() + c.wantTo));
    EXPECT_EQ(f.pos, c.wantPos);
  }
}

TEST(ReadAll, UnseekableStreamsReadInChunksOf4096) {
  FakeStream f(counting(4096 * 3 + 5));
  f.tellResult = vst3::kNotImplemented;
  StreamWrapper w(f.stream());
  ASSERT_TRUE(w.ReadAll());
  std::vector<int32_t> want(4, 4096);
  EXPECT_EQ(f.asked, want) << "stops after the short fourth chunk";
}

TEST(ReadAll, Failures) {
  struct Case {
    const char* name;
    bool chunked;
    int failReadAt;
    bool failSeekBack;
    const char* wantText;
  } cases[] = {
      {"read error after one read", false, 1, false,
       "vst3: stream read failed with tresult 0x00000001"},
      {"chunked read error", true, 1, false, "vst3: stream read failed with tresult 0x00000001"},
      {"seek back of an empty rest fails", false, -1, true,
       "vst3: stream seek failed with tresult 0x00000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream f(counting(c.failSeekBack ? 0 : 20000));
    // Whole chunks, so that chunked reading goes on to the failing call.
    f.readLimit = c.chunked ? 4096 : 1000;
    if (c.chunked) f.tellResult = vst3::kNotImplemented;
    if (c.failReadAt >= 0) {
      f.readResult = vst3::kResultFalse;
      f.failReadAt = c.failReadAt;
    }
    if (c.failSeekBack) {
      f.seekResult = vst3::kResultFalse;
      f.failSeekMode = kIBSeekSet;
    }
    StreamWrapper w(f.stream());
    auto got = w.ReadAll();
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().text(), c.wantText);
  }
}

TEST(ReadAll, RefusesMoreThan256MiBWithoutReading) {
  for (int64_t excess : {int64_t{1}, int64_t{1} << 40}) {
    FakeStream f(counting(64));
    f.end = 268435456 + excess;
    StreamWrapper w(f.stream());
    auto got = w.ReadAll();
    ASSERT_FALSE(got);
    EXPECT_TRUE(got.error().is(ErrorKind::InvalidLength));
    EXPECT_EQ(f.reads, 0);
    EXPECT_EQ(f.pos, *f.end) << "left at its end";
  }
}

TEST(ReadAll, ChunkedReadingStopsAt256MiB) {
  FakeStream f;
  f.endless = true;
  f.tellResult = vst3::kNotImplemented;
  StreamWrapper w(f.stream());
  auto got = w.ReadAll();
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().is(ErrorKind::InvalidLength));
  EXPECT_EQ(f.pos, 268435456 + 4096) << "the chunk that would pass the limit is refused";
}

TEST(StreamReader, EndOfStreamIsEOF) {
  FakeStream f(counting(10));
  f.readLimit = 4;
  StreamWrapper w(f.stream());
  StreamReader r(w);
  std::vector<uint8_t> buf(10);
  EXPECT_FALSE(state::ReadFull(r, buf));
  EXPECT_EQ(buf, counting(10));
  Error err;
  EXPECT_EQ(r.Read(buf, err), 0u);
  EXPECT_TRUE(err.is(state::ErrEOF));
}

TEST(StreamWriter, ShortWriteStops) {
  FakeStream f;
  f.writeCount = 3;
  StreamWrapper w(f.stream());
  StreamWriter out(w);
  Error err = state::WriteAll(out, counting(10));
  EXPECT_TRUE(err.is(ErrorKind::ShortWrite));
  EXPECT_EQ(f.writes, 1);
}

}  // namespace
}  // namespace heddle::stream
