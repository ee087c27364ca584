// The state blob's manager: layout, every failure of saving and loading, and a mutation fuzz.
// One file, since all of it reads and writes the same blobs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "heddle/state/io.h"
#include "heddle/state/manager.h"
#include "heddle/state_blob.h"

namespace heddle::state {
namespace {

using statetest::Blob;

// Deliberately unsorted: saved records are expected in the order of registration, and sorting by
// ID would give 0, 5, 9 instead. Entry i belongs to entry i of kStart.
const std::vector<uint32_t> kIDs = {5, 0, 9};
// Binary fractions that a double holds exactly, so the tests can compare them with == after a
// round trip.
const std::vector<double> kStart = {0.125, 0.5, 0.875};

// Gives each caller a fresh registry, so a load in one case cannot affect the next. Managers take
// the raw pointer, so the caller has to keep the returned shared_ptr alive while it uses them.
std::shared_ptr<param::Registry> MakeRegistry() {
  auto reg = std::make_shared<param::Registry>();
  for (size_t i = 0; i < kIDs.size(); ++i) {
    auto p = param::Continuous(kIDs[i], "P" + std::to_string(kIDs[i])).Build();
    p->SetNormalized(kStart[i]);
    // An Error converts to true on failure. ASSERT_FALSE would not compile here, because it
    // returns void from a function that has a result.
    EXPECT_FALSE(reg->Add({p}));
  }
  return reg;
}

// The blob of MakeRegistry's values in their starting positions, with no custom part.
Blob StartingBlob() {
  Blob want;
  want.Header(2, 3);
  for (size_t i = 0; i < kIDs.size(); ++i) want.Record(kIDs[i], kStart[i]);
  want.U32(0);
  return want;
}

// Compares bit patterns instead of doubles, so even a change from 0.0 to -0.0 would count as a
// change, and a NaN would equal itself.
std::vector<uint64_t> Snapshot(const param::Registry& reg) {
  std::vector<uint64_t> out;
  for (const auto& p : reg.All()) out.push_back(std::bit_cast<uint64_t>(p->GetNormalized()));
  return out;
}

// The ID must be registered, since the result of Find is dereferenced without a check.
double Value(const param::Registry& reg, uint32_t id) {
  return reg.Find(id)->GetNormalized();
}

// A plug-in chunk in the shape "CU" + one flag byte; applied only when all of it is there.
struct CustomState {
  uint8_t flag = 0;
  int loads = 0;
  std::vector<uint8_t> seen;

  Error Load(Reader& r) {
    // Counted before anything can fail, so a test can tell a loader that was never called from one
    // that ran and refused its input.
    ++loads;
    uint8_t buf[3];
    if (Error err = ReadExactly(r, buf)) return err;
    if (buf[0] != 'C' || buf[1] != 'U') return Error::Message("bad custom magic");
    // Set only after the full read and the magic check; a chunk such as "XU\x01" therefore leaves
    // flag at 0, which the failure tests look for.
    flag = buf[2];
    return {};
  }
};

// A null custom builds a manager without a load callback. Otherwise the callback keeps the bare
// pointer, so the CustomState must outlive any Load on the returned manager.
Manager ManagerWith(param::Registry* reg, CustomState* custom) {
  Manager m(reg);
  if (custom) m.SetCustomLoadFunc([custom](Reader& r) { return custom->Load(r); });
  return m;
}

TEST(StateSave, BlobLayout) {
  auto reg = MakeRegistry();
  Manager m(reg.get());
  BufferWriter plain;
  ASSERT_FALSE(m.Save(plain));
  Blob want = StartingBlob();
  EXPECT_EQ(plain.bytes, want.b);

  m.SetCustomSaveFunc([](Writer& w) { return w.Write(std::vector<uint8_t>{'C', 'U', 7}); });
  BufferWriter custom;
  ASSERT_FALSE(m.Save(custom));
  // Drops the four-byte zero marker that ends a blob without custom data. In its place come marker
  // 1, the 64-bit length 3 and the three chunk bytes; the records before it stay as they were.
  want.b.resize(want.b.size() - 4);
  want.U32(1).U64(3).Raw("CU\x07");
  EXPECT_EQ(custom.bytes, want.b);
}

TEST(State, OutputsAreNeitherSavedNorLoaded) {
  auto reg = MakeRegistry();
  auto meter = param::Continuous(2, "Meter").Output().Build();
  meter->SetNormalized(0.75);
  ASSERT_FALSE(reg->Add({meter}));
  Manager m(reg.get());
  BufferWriter out;
  ASSERT_FALSE(m.Save(out));
  Blob want = StartingBlob();
  EXPECT_EQ(out.bytes, want.b);

  // ID 2 is registered, but as an output. The record is consumed and ignored without an error, so
  // 0.75 must survive the stored 0.25.
  Blob in;
  in.Header(2, 1).Record(2, 0.25).U32(0);
  BytesReader r(in.b);
  ASSERT_FALSE(m.Load(r));
  EXPECT_EQ(meter->GetNormalized(), 0.75) << "the processor writes it, not a state";
}

TEST(StateSave, NineParametersAndA137ByteChunk) {
  auto reg = std::make_shared<param::Registry>();
  for (uint32_t id = 0; id < 9; ++id) ASSERT_FALSE(reg->Add({param::Continuous(id, "P").Build()}));
  Manager m(reg.get());
  m.SetCustomSaveFunc([](Writer& w) { return w.Write(std::vector<uint8_t>(137, 0x5A)); });
  BufferWriter out;
  ASSERT_FALSE(m.Save(out));
  // 14 header bytes, 9 records of 12 bytes (108), a 4-byte marker, an 8-byte length and the
  // 137-byte chunk add up to 271.
  ASSERT_EQ(out.bytes.size(), 271u);
  std::vector<uint8_t> head(out.bytes.begin(), out.bytes.begin() + 14);
  EXPECT_EQ(head, (Blob().Raw("HEDDLE").U32(2).U32(9).b));
}

// Fails the n-th write with an error of its own, or as a short write.
class FailingWriter : public Writer {
 public:
  FailingWriter(int fail_at, bool short_write) : fail_at_(fail_at), short_(short_write) {}
  Error Write(std::span<const uint8_t>) override {
    // Counts from zero and fails a single call; the others report success and discard their bytes.
    if (calls_++ != fail_at_) return {};
    return short_ ? Error::OfKind(ErrorKind::kShortWrite) : failure;
  }
  // Public so that a test can pass it to Is and prove that the error returned by Save still wraps
  // this one.
  const Error failure = Error::Message("disk full");

 private:
  int fail_at_;
  bool short_;
  int calls_ = 0;
};

TEST(StateSave, EveryWriteFailureNamesItsStep) {
  // The position in this table is the ordinal of the write that fails: three for the header, two
  // for each of the three parameters and three for the custom part. An added, merged or reordered
  // write in Save shifts the entries after it.
  const char* steps[] = {
      "write state header: ",        "write state version: ",       "write parameter count: ",
      "write parameter 5 id: ",      "write parameter 5 value: ",   "write parameter 0 id: ",
      "write parameter 0 value: ",   "write parameter 9 id: ",      "write parameter 9 value: ",
      "write custom state marker: ", "write custom state length: ", "write custom state: ",
  };
  auto reg = MakeRegistry();
  Manager m(reg.get());
  m.SetCustomSaveFunc([](Writer& w) { return w.Write(std::vector<uint8_t>{1, 2}); });
  for (int i = 0; i < int(std::size(steps)); ++i) {
    FailingWriter failing(i, false);
    Error err = m.Save(failing);
    EXPECT_EQ(err.Text(), std::string(steps[i]) + "disk full");
    EXPECT_TRUE(err.Is(failing.failure));
    FailingWriter short_writer(i, true);
    EXPECT_EQ(m.Save(short_writer).Text(), std::string(steps[i]) + "short write");
  }
  // Without a save callback the marker is still written, as the tenth write (index 9), so its
  // failure has to be reported too.
  Manager no_custom(reg.get());
  FailingWriter marker(9, false);
  EXPECT_EQ(no_custom.Save(marker).Text(), "write custom state marker: disk full");
}

TEST(StateSave, FailingCustomSaveWritesNoCustomPart) {
  auto reg = MakeRegistry();
  Manager m(reg.get());
  const Error boom = Error::Message("boom");
  // The callback's own writes succeed before it fails. None of the three bytes may reach the
  // output, so Save cannot hand the callback the destination directly or write the marker before
  // the callback has succeeded.
  m.SetCustomSaveFunc([&](Writer& w) {
    EXPECT_FALSE(w.Write(std::vector<uint8_t>{1, 2, 3}));
    return boom;
  });
  BufferWriter out;
  Error err = m.Save(out);
  EXPECT_EQ(err.Text(), "save custom state: boom");
  EXPECT_TRUE(err.Is(boom));
  // 14 + 36 = 50 bytes, so not even the marker follows the records.
  EXPECT_EQ(out.bytes.size(), 14u + 12 * 3) << "ends after the records";
}

TEST(State, NullRegistry) {
  Manager m(nullptr);
  BufferWriter out;
  EXPECT_TRUE(m.Save(out).Is(kErrNullRegistry));
  // Well formed and without records, so the missing registry is the only possible cause of the
  // error.
  const std::vector<uint8_t> blob = Blob().Header(2, 0).U32(0).b;
  BytesReader in(blob);
  EXPECT_TRUE(m.Load(in).Is(kErrNullRegistry));
  EXPECT_EQ(kErrNullRegistry.Text(), "state manager requires a parameter registry");
}

TEST(StateLoad, RoundTripRestoresValuesAndChunk) {
  auto from = MakeRegistry();
  // IDs 5 and 9 move away from the values that MakeRegistry gives the target, so the comparison
  // fails if Load does nothing. ID 0 stays at 0.5 on both sides.
  from->Find(5)->SetNormalized(0.3);
  from->Find(9)->SetNormalized(1.0);
  Manager saver(from.get());
  saver.SetCustomSaveFunc([](Writer& w) { return w.Write(std::vector<uint8_t>{'C', 'U', 42}); });
  BufferWriter blob;
  ASSERT_FALSE(saver.Save(blob));

  auto to = MakeRegistry();
  CustomState custom;
  BytesReader in(blob.bytes);
  ASSERT_FALSE(ManagerWith(to.get(), &custom).Load(in));
  EXPECT_EQ(Snapshot(*to), Snapshot(*from));
  EXPECT_EQ(custom.flag, 42);
}

// One rejected blob. with_loader decides whether a custom load callback is registered, and wraps
// is null where the case has no named error to look for.
struct LoadFailure {
  const char* name;
  std::vector<uint8_t> blob;
  bool with_loader;
  const char* text;
  const Error* wraps;
};

TEST(StateLoad, BadBlobsFailAndChangeNothing) {
  const std::vector<uint8_t> chunk = {'C', 'U', 9};
  const Error* none = nullptr;
  // Most cases carry a record that sets ID 5 to 0.9 instead of its starting 0.125, so a value
  // applied too early would show. The count is read as signed: 0xFFFFFFFF is -1. The length limit
  // is 64 * 1024 * 1024 = 67108864, and one more is refused before the missing bytes are noticed.
  // Marker 7 announces custom data just as 1 does. With length 2 the chunk is complete, and the
  // loader itself runs short.
  LoadFailure cases[] = {
      {"empty", {}, true, "read state header: short read", none},
      {"short header", Blob().Raw("HED").b, true, "read state header: short read", none},
      {"bad magic", Blob().Raw("HEDDLX").U32(2).U32(0).U32(0).b, true,
       "invalid state format: bad magic header", &kErrInvalidFormat},
      {"no version", Blob().Raw("HEDDLE").b, true, "read state version: short read", none},
      {"version 0", Blob().Header(0, 0).U32(0).b, true,
       "unsupported state version: 0 (supported: 1..2)", &kErrUnsupportedVersion},
      {"version 3", Blob().Header(3, 0).U32(0).b, true,
       "unsupported state version: 3 (supported: 1..2)", &kErrUnsupportedVersion},
      {"no count", Blob().Raw("HEDDLE").U32(2).b, true, "read parameter count: short read", none},
      {"negative count", Blob().Header(2, 0xFFFFFFFF).b, true,
       "invalid state format: negative parameter count -1", &kErrInvalidFormat},
      {"most negative count", Blob().Header(2, 0x80000000).b, true,
       "invalid state format: negative parameter count -2147483648", &kErrInvalidFormat},
      {"huge count, one record", Blob().Header(2, 0x7FFFFFFF).Record(5, 0.9).b, true,
       "read parameter id: short read", none},
      {"cut id", Blob().Header(2, 1).Raw("\x05\x00").b, true, "read parameter id: short read",
       none},
      {"cut value", Blob().Header(2, 2).Record(5, 0.9).U32(7).Raw("\x01").b, true,
       "read parameter 7 value: short read", none},
      {"ends after records", Blob().Header(2, 1).Record(5, 0.9).b, true,
       "read custom state marker: short read", none},
      {"no length", Blob().Header(2, 1).Record(5, 0.9).U32(1).b, true,
       "read custom state length: short read", none},
      {"length over 64 MiB", Blob().Header(2, 1).Record(5, 0.9).U32(1).U64(67108865).Bytes(chunk).b,
       true, "invalid state format: custom state length 67108865 exceeds limit 67108864",
       &kErrInvalidFormat},
      {"largest length", Blob().Header(2, 0).U32(1).U64(UINT64_MAX).b, false,
       "invalid state format: custom state length 18446744073709551615 exceeds limit 67108864",
       &kErrInvalidFormat},
      {"chunk cut short", Blob().Header(2, 1).Record(5, 0.9).U32(1).U64(10).Bytes(chunk).b, true,
       "load custom state: short read", none},
      {"chunk missing", Blob().Header(2, 1).Record(5, 0.9).U32(7).U64(3).b, true,
       "load custom state: short read", none},
      {"chunk cut short, no loader",
       Blob().Header(2, 1).Record(5, 0.9).U32(1).U64(10).Bytes(chunk).b, false,
       "skip custom state: short read", none},
      {"chunk rejected", Blob().Header(2, 1).Record(5, 0.9).U32(1).U64(3).Raw("XU\x01").b, true,
       "load custom state: bad custom magic", none},
      {"chunk too short for loader", Blob().Header(2, 1).Record(5, 0.9).U32(1).U64(2).Raw("CU").b,
       true, "load custom state: short read", none},
      {"version 1 chunk rejected", Blob().Header(1, 1).Record(5, 0.9).U32(1).Raw("CXz").b, true,
       "load custom state: bad custom magic", none},
  };
  for (const LoadFailure& c : cases) {
    SCOPED_TRACE(c.name);
    auto reg = MakeRegistry();
    auto before = Snapshot(*reg);
    CustomState custom;
    BytesReader in(c.blob);
    Error err = ManagerWith(reg.get(), c.with_loader ? &custom : nullptr).Load(in);
    EXPECT_EQ(err.Text(), c.text);
    if (c.wraps) {
      EXPECT_TRUE(err.Is(*c.wraps));
    }
    // Checks both directions: the kind must survive the added context, and errors that are not
    // short reads must not carry it.
    EXPECT_EQ(err.Is(ErrorKind::kShortRead), std::string_view(c.text).ends_with("short read"));
    EXPECT_EQ(Snapshot(*reg), before);
    EXPECT_EQ(custom.flag, 0);
  }
}

TEST(StateLoad, CustomLoaderRunsOnlyOnACompleteChunk) {
  auto reg = MakeRegistry();
  CustomState custom;
  // The length promises three bytes and two follow. A flag of 0 would not be enough here, since
  // the loader would also leave it at 0 after failing; the call count shows that it never ran.
  const std::vector<uint8_t> blob = Blob().Header(2, 0).U32(1).U64(3).Raw("CU").b;
  BytesReader in(blob);
  EXPECT_TRUE(ManagerWith(reg.get(), &custom).Load(in));
  EXPECT_EQ(custom.loads, 0);
}

TEST(StateLoad, StoredValuesAreClampedAndNonFiniteIgnored) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double stored;
    double want;  // start value of parameter 0 is 0.5
  } cases[] = {{1.7, 1}, {-0.25, 0}, {0.75, 0.75}, {std::nan(""), 0.5}, {inf, 0.5}, {-inf, 0.5}};
  for (const Case& c : cases) {
    auto reg = MakeRegistry();
    const std::vector<uint8_t> blob = Blob().Header(2, 1).Record(0, c.stored).U32(0).b;
    BytesReader in(blob);
    ASSERT_FALSE(Manager(reg.get()).Load(in));
    EXPECT_EQ(Value(*reg, 0), c.want) << c.stored;
  }
}

TEST(StateLoad, UnknownAndUnmentionedParameters) {
  auto reg = MakeRegistry();
  // ID 42 is not registered and must be skipped without being added. ID 9 occurs twice, and 0.2
  // then 0.3 leaves 0.3. IDs 5 and 0 have no record and keep their starting values.
  const std::vector<uint8_t> blob =
      Blob().Header(2, 3).Record(42, 0.1).Record(9, 0.2).Record(9, 0.3).U32(0).b;
  BytesReader in(blob);
  ASSERT_FALSE(Manager(reg.get()).Load(in));
  EXPECT_EQ(Value(*reg, 9), 0.3) << "later records win";
  EXPECT_EQ(Value(*reg, 5), 0.125);
  EXPECT_EQ(Value(*reg, 0), 0.5);
  EXPECT_EQ(reg->All().size(), 3u);
}

TEST(StateLoad, Version1ChunkRunsToTheEnd) {
  auto reg = MakeRegistry();
  std::vector<uint8_t> seen;
  Manager m(reg.get());
  m.SetCustomLoadFunc([&](Reader& r) {
    // Version 1 stores no chunk length, so the loader sees the rest of the input. The bound of 1
    // << 20 bytes is far above the seven that are there.
    auto all = ReadUpTo(r, 1 << 20);
    if (all) seen = *all;
    return Error();
  });
  // The escape \x03 ends at the 't', which is no hex digit; a following letter from a to f would
  // be taken into it.
  const std::vector<uint8_t> blob = Blob().Header(1, 1).Record(5, 0.25).U32(1).Raw("CU\x03tail").b;
  BytesReader in(blob);
  ASSERT_FALSE(m.Load(in));
  EXPECT_EQ(seen, (std::vector<uint8_t>{'C', 'U', 3, 't', 'a', 'i', 'l'}));
  EXPECT_EQ(Value(*reg, 5), 0.25);
}

// The exception to the rule that a failed load changes nothing: the chunk is complete but nobody
// can take it, so Load applies the parameters and still returns an error. Callers can recognise
// this case by kErrNoCustomLoader.
TEST(StateLoad, MissingLoaderStillAppliesValues) {
  struct Case {
    const char* name;
    std::vector<uint8_t> blob;
    // Bytes left in the reader afterwards. Version 2 skips exactly the three bytes its length
    // names and leaves "zz"; version 1 has no length, so its chunk swallows them.
    size_t left;
  } cases[] = {
      {"version 2", Blob().Header(2, 1).Record(5, 0.25).U32(1).U64(3).Raw("CU\x01").Raw("zz").b, 2},
      {"version 1", Blob().Header(1, 1).Record(5, 0.25).U32(1).Raw("CU\x01zz").b, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reg = MakeRegistry();
    BytesReader in(c.blob);
    Error err = Manager(reg.get()).Load(in);
    EXPECT_TRUE(err.Is(kErrNoCustomLoader));
    EXPECT_EQ(err.Text(), "state contains custom data but no custom load function is registered");
    EXPECT_EQ(Value(*reg, 5), 0.25);
    EXPECT_EQ(in.Remaining(), c.left);
  }
}

TEST(StateLoad, PartialCustomReadLeavesReaderAfterChunk) {
  auto reg = MakeRegistry();
  Manager m(reg.get());
  m.SetCustomLoadFunc([](Reader& r) {
    // Reads two of the five chunk bytes. The unread "cde" must still be skipped, so that what
    // remains is "after".
    uint8_t two[2];
    return ReadExactly(r, two);
  });
  const std::vector<uint8_t> blob = Blob().Header(2, 0).U32(1).U64(5).Raw("abcde").Raw("after").b;
  BytesReader in(blob);
  ASSERT_FALSE(m.Load(in));
  EXPECT_EQ(in.Remaining(), 5u) << "bytes after a version-2 chunk are not read";
}

TEST(StateLoad, CustomStateGoesFirstAndValuesHaveTheLastWord) {
  auto reg = MakeRegistry();
  std::optional<double> seen_by_loader;
  Manager m(reg.get());
  m.SetCustomLoadFunc([&](Reader&) {
    // Reads 0.125, not the stored 0.25: the records have been parsed but not applied yet. This
    // order lets a failing loader leave the parameters untouched.
    seen_by_loader = Value(*reg, 5);
    // Overwritten afterwards by the record, so 0.25 wins over 0.99.
    reg->Find(5)->SetNormalized(0.99);
    return Error();
  });
  // A length of 0 still counts as custom data, and the loader is called with an empty chunk.
  const std::vector<uint8_t> blob = Blob().Header(2, 1).Record(5, 0.25).U32(1).U64(0).b;
  BytesReader in(blob);
  ASSERT_FALSE(m.Load(in));
  EXPECT_EQ(seen_by_loader, 0.125);
  EXPECT_EQ(Value(*reg, 5), 0.25);
}

// Truncated, extended, bit-flipped and random blobs: whenever Load fails, neither the
// parameters nor the custom state moved; whatever it accepts keeps values in [0, 1].
TEST(StateLoad, MutationFuzz) {
  auto source = MakeRegistry();
  // These values differ from the starting ones in MakeRegistry, and the chunk's flag is 5 instead
  // of 0. A partly applied blob is therefore visible in the checks.
  source->Find(5)->SetNormalized(0.75);
  source->Find(0)->SetNormalized(0.0625);
  Manager saver(source.get());
  saver.SetCustomSaveFunc([](Writer& w) { return w.Write(std::vector<uint8_t>{'C', 'U', 5}); });
  BufferWriter valid;
  ASSERT_FALSE(saver.Save(valid));

  // The fixed seed repeats the same blobs on each run, so a failure can be reproduced. An extra
  // draw anywhere changes the blobs generated after it.
  std::mt19937_64 rng(0x5EEDu);
  // Loads one blob into fresh state. want_ok demands success or failure; nullopt accepts either
  // and checks just the guarantees. A failed ASSERT leaves this lambda, not the test, so the loops
  // go on.
  auto check = [&](const std::vector<uint8_t>& blob, std::optional<bool> want_ok) {
    auto reg = MakeRegistry();
    auto before = Snapshot(*reg);
    CustomState custom;
    BytesReader in(blob);
    Error err = ManagerWith(reg.get(), &custom).Load(in);
    if (want_ok) {
      ASSERT_EQ(!err, *want_ok) << err.Text() << " (" << blob.size() << " bytes)";
    }
    if (err) {
      ASSERT_EQ(Snapshot(*reg), before) << err.Text();
      ASSERT_EQ(custom.flag, 0) << err.Text();
    } else {
      for (const auto& p : reg->All()) {
        double v = p->GetNormalized();
        // A NaN fails both comparisons, so it is caught here as well.
        ASSERT_TRUE(v >= 0 && v <= 1) << v;
      }
    }
  };

  // The valid blob has 14 + 36 + 4 + 8 + 3 = 65 bytes. Each shorter prefix, from 0 to 64 bytes,
  // must be refused.
  for (size_t n = 0; n < valid.bytes.size(); ++n)
    check(std::vector<uint8_t>(valid.bytes.begin(), valid.bytes.begin() + n), false);
  for (int i = 0; i < 200; ++i) {
    auto blob = valid.bytes;
    // Appends 1 to 64 bytes. They lie beyond the chunk length stored in the version 2 blob, so the
    // load must still succeed.
    for (size_t k = rng() % 64 + 1; k > 0; --k) blob.push_back(uint8_t(rng()));
    check(blob, true);
  }
  for (int i = 0; i < 5000; ++i) {
    auto blob = valid.bytes;
    for (int flips = int(rng() % 3) + 1; flips > 0; --flips) {
      size_t bit = rng() % (blob.size() * 8);
      // Bit 21, for example, is byte 2 with mask 0x20. The same bit can be drawn twice and flip
      // back, one reason why no outcome is demanded.
      blob[bit / 8] ^= uint8_t(1u << (bit % 8));
    }
    check(blob, std::nullopt);
  }
  for (int i = 0; i < 5000; ++i) {
    std::vector<uint8_t> blob;
    // Half of them start with a valid header so that the rest gets parsed.
    if (i % 2) blob = Blob().Header(1 + uint32_t(rng() % 2), uint32_t(rng() % 8)).b;
    // Up to 95 bytes, enough for the seven records of 12 bytes that the largest count here asks
    // for, though often fewer. Both complete and truncated record lists occur.
    for (size_t k = rng() % 96; k > 0; --k) blob.push_back(uint8_t(rng()));
    check(blob, std::nullopt);
  }
}

}  // namespace
}  // namespace heddle::state
