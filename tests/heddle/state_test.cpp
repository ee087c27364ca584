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
#include "heddle/plugin/processor.h"
#include "heddle/state/component_state.h"
#include "heddle/state/io.h"
#include "heddle/state/manager.h"

namespace heddle::state {
namespace {

// Little-endian blob assembly, independent of the code under test.
struct Blob {
  std::vector<uint8_t> b;
  Blob& raw(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Blob& bytes(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  Blob& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Blob& u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Blob& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u64(bits);
  }
  Blob& header(uint32_t version, uint32_t count) { return raw("HEDDLE").u32(version).u32(count); }
  Blob& record(uint32_t id, double v) { return u32(id).f64(v); }
};

const std::vector<uint32_t> kIDs = {5, 0, 9};
const std::vector<double> kStart = {0.125, 0.5, 0.875};

std::shared_ptr<param::Registry> makeRegistry() {
  auto reg = param::NewRegistry();
  for (size_t i = 0; i < kIDs.size(); ++i) {
    auto p = param::New(kIDs[i], "P" + std::to_string(kIDs[i])).Build();
    p->SetNormalized(kStart[i]);
    EXPECT_FALSE(reg->Add({p}));
  }
  return reg;
}

std::vector<uint64_t> snapshot(const param::Registry& reg) {
  std::vector<uint64_t> out;
  for (const auto& p : reg.All()) out.push_back(std::bit_cast<uint64_t>(p->GetNormalized()));
  return out;
}

double value(const param::Registry& reg, uint32_t id) {
  return reg.Find(id)->GetNormalized();
}

// A plug-in chunk in the shape "CU" + one flag byte; applied only when all of it is there.
struct CustomState {
  uint8_t flag = 0;
  int loads = 0;
  std::vector<uint8_t> seen;

  Error load(Reader& r) {
    ++loads;
    uint8_t buf[3];
    if (Error err = ReadFull(r, buf)) return err;
    if (buf[0] != 'C' || buf[1] != 'U') return Error::message("bad custom magic");
    flag = buf[2];
    return {};
  }
};

Manager managerWith(param::Registry* reg, CustomState* custom) {
  Manager m = NewManager(reg);
  if (custom) m.SetCustomLoadFunc([custom](Reader& r) { return custom->load(r); });
  return m;
}

TEST(StateSave, BlobLayout) {
  auto reg = makeRegistry();
  Manager m = NewManager(reg.get());
  BufferWriter plain;
  ASSERT_FALSE(m.Save(plain));
  Blob want;
  want.header(2, 3);
  for (size_t i = 0; i < kIDs.size(); ++i) want.record(kIDs[i], kStart[i]);
  want.u32(0);
  EXPECT_EQ(plain.bytes, want.b);

  m.SetCustomSaveFunc([](Writer& w) { return WriteAll(w, std::vector<uint8_t>{'C', 'U', 7}); });
  BufferWriter custom;
  ASSERT_FALSE(m.Save(custom));
  want.b.resize(want.b.size() - 4);
  want.u32(1).u64(3).raw("CU\x07");
  EXPECT_EQ(custom.bytes, want.b);
}

TEST(StateSave, NineParametersAndA137ByteChunk) {
  auto reg = param::NewRegistry();
  for (uint32_t id = 0; id < 9; ++id) ASSERT_FALSE(reg->Add({param::New(id, "P").Build()}));
  Manager m = NewManager(reg.get());
  m.SetCustomSaveFunc([](Writer& w) { return WriteAll(w, std::vector<uint8_t>(137, 0x5A)); });
  BufferWriter out;
  ASSERT_FALSE(m.Save(out));
  ASSERT_EQ(out.bytes.size(), 271u);
  std::vector<uint8_t> head(out.bytes.begin(), out.bytes.begin() + 14);
  EXPECT_EQ(head, (Blob().raw("HEDDLE").u32(2).u32(9).b));
}

// Fails the n-th write with an error of its own, or writes one byte short.
class FailingWriter : public Writer {
 public:
  FailingWriter(int failAt, bool shortWrite) : failAt_(failAt), short_(shortWrite) {}
  size_t Write(std::span<const uint8_t> buf, Error& err) override {
    if (calls_++ == failAt_) {
      if (short_) return buf.size() - 1;
      err = failure;
      return 0;
    }
    return buf.size();
  }
  const Error failure = Error::message("disk full");

 private:
  int failAt_;
  bool short_;
  int calls_ = 0;
};

TEST(StateSave, EveryWriteFailureNamesItsStep) {
  const char* steps[] = {
      "write state header: ",        "write state version: ",       "write parameter count: ",
      "write parameter 5 id: ",      "write parameter 5 value: ",   "write parameter 0 id: ",
      "write parameter 0 value: ",   "write parameter 9 id: ",      "write parameter 9 value: ",
      "write custom state marker: ", "write custom state length: ", "write custom state: ",
  };
  auto reg = makeRegistry();
  Manager m = NewManager(reg.get());
  m.SetCustomSaveFunc([](Writer& w) { return WriteAll(w, std::vector<uint8_t>{1, 2}); });
  for (int i = 0; i < int(std::size(steps)); ++i) {
    FailingWriter failing(i, false);
    Error err = m.Save(failing);
    EXPECT_EQ(err.text(), std::string(steps[i]) + "disk full");
    EXPECT_TRUE(err.is(failing.failure));
    FailingWriter shortWriter(i, true);
    EXPECT_EQ(m.Save(shortWriter).text(), std::string(steps[i]) + "short write");
  }
  Manager noCustom = NewManager(reg.get());
  FailingWriter marker(9, false);
  EXPECT_EQ(noCustom.Save(marker).text(), "write custom state marker: disk full");
}

TEST(StateSave, FailingCustomSaveWritesNoCustomPart) {
  auto reg = makeRegistry();
  Manager m = NewManager(reg.get());
  const Error boom = Error::message("boom");
  m.SetCustomSaveFunc([&](Writer& w) {
    WriteAll(w, std::vector<uint8_t>{1, 2, 3});
    return boom;
  });
  BufferWriter out;
  Error err = m.Save(out);
  EXPECT_EQ(err.text(), "save custom state: boom");
  EXPECT_TRUE(err.is(boom));
  EXPECT_EQ(out.bytes.size(), 14u + 12 * 3) << "ends after the records";
}

TEST(State, NilRegistry) {
  Manager m = NewManager(nullptr);
  BufferWriter out;
  EXPECT_TRUE(m.Save(out).is(ErrNilRegistry));
  const std::vector<uint8_t> blob = Blob().header(2, 0).u32(0).b;
  BytesReader in(blob);
  EXPECT_TRUE(m.Load(in).is(ErrNilRegistry));
  EXPECT_EQ(ErrNilRegistry.text(), "state manager requires a parameter registry");
}

TEST(StateLoad, RoundTripRestoresValuesAndChunk) {
  auto from = makeRegistry();
  from->Find(5)->SetNormalized(0.3);
  from->Find(9)->SetNormalized(1.0);
  Manager saver = NewManager(from.get());
  saver.SetCustomSaveFunc([](Writer& w) {
    return WriteAll(w, std::vector<uint8_t>{'C', 'U', 42});
  });
  BufferWriter blob;
  ASSERT_FALSE(saver.Save(blob));

  auto to = makeRegistry();
  CustomState custom;
  BytesReader in(blob.bytes);
  ASSERT_FALSE(managerWith(to.get(), &custom).Load(in));
  EXPECT_EQ(snapshot(*to), snapshot(*from));
  EXPECT_EQ(custom.flag, 42);
}

struct LoadFailure {
  const char* name;
  std::vector<uint8_t> blob;
  bool withLoader;
  const char* text;
  const Error* wraps;
};

TEST(StateLoad, BadBlobsFailAndChangeNothing) {
  const std::vector<uint8_t> chunk = {'C', 'U', 9};
  const Error* none = nullptr;
  LoadFailure cases[] = {
      {"empty", {}, true, "read state header: EOF", none},
      {"short header", Blob().raw("HED").b, true, "read state header: unexpected EOF", none},
      {"bad magic", Blob().raw("HEDDLX").u32(2).u32(0).u32(0).b, true,
       "invalid state format: bad magic header", &ErrInvalidFormat},
      {"no version", Blob().raw("HEDDLE").b, true, "read state version: EOF", none},
      {"version 0", Blob().header(0, 0).u32(0).b, true,
       "unsupported state version: 0 (supported: 1..2)", &ErrUnsupportedVersion},
      {"version 3", Blob().header(3, 0).u32(0).b, true,
       "unsupported state version: 3 (supported: 1..2)", &ErrUnsupportedVersion},
      {"no count", Blob().raw("HEDDLE").u32(2).b, true, "read parameter count: EOF", none},
      {"negative count", Blob().header(2, 0xFFFFFFFF).b, true,
       "invalid state format: negative parameter count -1", &ErrInvalidFormat},
      {"most negative count", Blob().header(2, 0x80000000).b, true,
       "invalid state format: negative parameter count -2147483648", &ErrInvalidFormat},
      {"huge count, one record", Blob().header(2, 0x7FFFFFFF).record(5, 0.9).b, true,
       "read parameter id: EOF", none},
      {"cut id", Blob().header(2, 1).raw("\x05\x00").b, true, "read parameter id: unexpected EOF",
       none},
      {"cut value", Blob().header(2, 2).record(5, 0.9).u32(7).raw("\x01").b, true,
       "read parameter 7 value: unexpected EOF", none},
      {"ends after records", Blob().header(2, 1).record(5, 0.9).b, true,
       "read custom state marker: EOF", none},
      {"no length", Blob().header(2, 1).record(5, 0.9).u32(1).b, true,
       "read custom state length: EOF", none},
      {"length over 64 MiB", Blob().header(2, 1).record(5, 0.9).u32(1).u64(67108865).bytes(chunk).b,
       true, "invalid state format: custom state length 67108865 exceeds limit 67108864",
       &ErrInvalidFormat},
      {"largest length", Blob().header(2, 0).u32(1).u64(UINT64_MAX).b, false,
       "invalid state format: custom state length 18446744073709551615 exceeds limit 67108864",
       &ErrInvalidFormat},
      {"chunk cut short", Blob().header(2, 1).record(5, 0.9).u32(1).u64(10).bytes(chunk).b, true,
       "load custom state: unexpected EOF", &ErrUnexpectedEOF},
      {"chunk missing", Blob().header(2, 1).record(5, 0.9).u32(7).u64(3).b, true,
       "load custom state: EOF", &ErrEOF},
      {"chunk cut short, no loader",
       Blob().header(2, 1).record(5, 0.9).u32(1).u64(10).bytes(chunk).b, false,
       "skip custom state: unexpected EOF", &ErrUnexpectedEOF},
      {"chunk rejected", Blob().header(2, 1).record(5, 0.9).u32(1).u64(3).raw("XU\x01").b, true,
       "load custom state: bad custom magic", none},
      {"chunk too short for loader", Blob().header(2, 1).record(5, 0.9).u32(1).u64(2).raw("CU").b,
       true, "load custom state: unexpected EOF", &ErrUnexpectedEOF},
      {"version 1 chunk rejected", Blob().header(1, 1).record(5, 0.9).u32(1).raw("CXz").b, true,
       "load custom state: bad custom magic", none},
  };
  for (const LoadFailure& c : cases) {
    SCOPED_TRACE(c.name);
    auto reg = makeRegistry();
    auto before = snapshot(*reg);
    CustomState custom;
    BytesReader in(c.blob);
    Error err = managerWith(reg.get(), c.withLoader ? &custom : nullptr).Load(in);
    EXPECT_EQ(err.text(), c.text);
    if (c.wraps) {
      EXPECT_TRUE(err.is(*c.wraps));
    }
    EXPECT_EQ(snapshot(*reg), before);
    EXPECT_EQ(custom.flag, 0);
  }
}

TEST(StateLoad, CustomLoaderRunsOnlyOnACompleteChunk) {
  auto reg = makeRegistry();
  CustomState custom;
  const std::vector<uint8_t> blob = Blob().header(2, 0).u32(1).u64(3).raw("CU").b;
  BytesReader in(blob);
  EXPECT_TRUE(managerWith(reg.get(), &custom).Load(in));
  EXPECT_EQ(custom.loads, 0);
}

TEST(StateLoad, StoredValuesAreClampedAndNonFiniteIgnored) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double stored;
    double want;  // start value of parameter 0 is 0.5
  } cases[] = {{1.7, 1}, {-0.25, 0}, {0.75, 0.75}, {std::nan(""), 0.5}, {inf, 0.5}, {-inf, 0.5}};
  for (const Case& c : cases) {
    auto reg = makeRegistry();
    const std::vector<uint8_t> blob = Blob().header(2, 1).record(0, c.stored).u32(0).b;
    BytesReader in(blob);
    ASSERT_FALSE(NewManager(reg.get()).Load(in));
    EXPECT_EQ(value(*reg, 0), c.want) << c.stored;
  }
}

TEST(StateLoad, UnknownAndUnmentionedParameters) {
  auto reg = makeRegistry();
  const std::vector<uint8_t> blob =
      Blob().header(2, 3).record(42, 0.1).record(9, 0.2).record(9, 0.3).u32(0).b;
  BytesReader in(blob);
  ASSERT_FALSE(NewManager(reg.get()).Load(in));
  EXPECT_EQ(value(*reg, 9), 0.3) << "later records win";
  EXPECT_EQ(value(*reg, 5), 0.125);
  EXPECT_EQ(value(*reg, 0), 0.5);
  EXPECT_EQ(reg->Count(), 3);
}

TEST(StateLoad, Version1ChunkRunsToTheEnd) {
  auto reg = makeRegistry();
  std::vector<uint8_t> seen;
  Manager m = NewManager(reg.get());
  m.SetCustomLoadFunc([&](Reader& r) {
    auto all = ReadUpTo(r, 1 << 20);
    if (all) seen = *all;
    return Error();
  });
  const std::vector<uint8_t> blob = Blob().header(1, 1).record(5, 0.25).u32(1).raw("CU\x03tail").b;
  BytesReader in(blob);
  ASSERT_FALSE(m.Load(in));
  EXPECT_EQ(seen, (std::vector<uint8_t>{'C', 'U', 3, 't', 'a', 'i', 'l'}));
  EXPECT_EQ(value(*reg, 5), 0.25);
}

TEST(StateLoad, MissingLoaderStillAppliesValues) {
  struct Case {
    const char* name;
    std::vector<uint8_t> blob;
    size_t left;
  } cases[] = {
      {"version 2", Blob().header(2, 1).record(5, 0.25).u32(1).u64(3).raw("CU\x01").raw("zz").b, 2},
      {"version 1", Blob().header(1, 1).record(5, 0.25).u32(1).raw("CU\x01zz").b, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reg = makeRegistry();
    BytesReader in(c.blob);
    Error err = NewManager(reg.get()).Load(in);
    EXPECT_TRUE(err.is(ErrNoCustomLoader));
    EXPECT_EQ(err.text(), "state contains custom data but no custom load function is registered");
    EXPECT_EQ(value(*reg, 5), 0.25);
    EXPECT_EQ(in.Remaining(), c.left);
  }
}

TEST(StateLoad, PartialCustomReadLeavesReaderAfterChunk) {
  auto reg = makeRegistry();
  Manager m = NewManager(reg.get());
  m.SetCustomLoadFunc([](Reader& r) {
    uint8_t two[2];
    return ReadFull(r, two);
  });
  const std::vector<uint8_t> blob = Blob().header(2, 0).u32(1).u64(5).raw("abcde").raw("after").b;
  BytesReader in(blob);
  ASSERT_FALSE(m.Load(in));
  EXPECT_EQ(in.Remaining(), 5u) << "bytes after a version-2 chunk are not read";
}

TEST(StateLoad, CustomStateGoesFirstAndValuesHaveTheLastWord) {
  auto reg = makeRegistry();
  std::optional<double> seenByLoader;
  Manager m = NewManager(reg.get());
  m.SetCustomLoadFunc([&](Reader&) {
    seenByLoader = value(*reg, 5);
    reg->Find(5)->SetNormalized(0.99);
    return Error();
  });
  const std::vector<uint8_t> blob = Blob().header(2, 1).record(5, 0.25).u32(1).u64(0).b;
  BytesReader in(blob);
  ASSERT_FALSE(m.Load(in));
  EXPECT_EQ(seenByLoader, 0.125);
  EXPECT_EQ(value(*reg, 5), 0.25);
}

// Truncated, extended, bit-flipped and random blobs: whenever Load fails, neither the
// parameters nor the custom state moved; whatever it accepts keeps values in [0, 1].
TEST(StateLoad, MutationFuzz) {
  auto source = makeRegistry();
  source->Find(5)->SetNormalized(0.75);
  source->Find(0)->SetNormalized(0.0625);
  Manager saver = NewManager(source.get());
  saver.SetCustomSaveFunc([](Writer& w) { return WriteAll(w, std::vector<uint8_t>{'C', 'U', 5}); });
  BufferWriter valid;
  ASSERT_FALSE(saver.Save(valid));

  std::mt19937_64 rng(0x5EEDu);
  auto check = [&](const std::vector<uint8_t>& blob, std::optional<bool> wantOK) {
    auto reg = makeRegistry();
    auto before = snapshot(*reg);
    CustomState custom;
    BytesReader in(blob);
    Error err = managerWith(reg.get(), &custom).Load(in);
    if (wantOK) {
      ASSERT_EQ(!err, *wantOK) << err.text() << " (" << blob.size() << " bytes)";
    }
    if (err) {
      ASSERT_EQ(snapshot(*reg), before) << err.text();
      ASSERT_EQ(custom.flag, 0) << err.text();
    } else {
      for (const auto& p : reg->All()) {
        double v = p->GetNormalized();
        ASSERT_TRUE(v >= 0 && v <= 1) << v;
      }
    }
  };

  for (size_t n = 0; n < valid.bytes.size(); ++n)
    check(std::vector<uint8_t>(valid.bytes.begin(), valid.bytes.begin() + n), false);
  for (int i = 0; i < 200; ++i) {
    auto blob = valid.bytes;
    for (size_t k = rng() % 64 + 1; k > 0; --k) blob.push_back(uint8_t(rng()));
    check(blob, true);
  }
  for (int i = 0; i < 5000; ++i) {
    auto blob = valid.bytes;
    for (int flips = int(rng() % 3) + 1; flips > 0; --flips) {
      size_t bit = rng() % (blob.size() * 8);
      blob[bit / 8] ^= uint8_t(1u << (bit % 8));
    }
    check(blob, std::nullopt);
  }
  for (int i = 0; i < 5000; ++i) {
    std::vector<uint8_t> blob;
    // Half of them start with a valid header so that the rest gets parsed.
    if (i % 2) blob = Blob().header(1 + uint32_t(rng() % 2), uint32_t(rng() % 8)).b;
    for (size_t k = rng() % 96; k > 0; --k) blob.push_back(uint8_t(rng()));
    check(blob, std::nullopt);
  }
}

class TestProcessor : public Processor {
 public:
  Error Initialize(double, int32_t) override { return {}; }
  void ProcessAudio(process::Context&) override {}
  Error SetActive(bool) override { return {}; }
  bus::Configuration* GetBuses() override { return nullptr; }
  param::Registry* GetParameters() override { return registry.get(); }
  int32_t GetLatencySamples() override { return 0; }
  int32_t GetTailSamples() override { return 0; }

  std::shared_ptr<param::Registry> registry = makeRegistry();
};

class StatefulTestProcessor : public TestProcessor, public StatefulProcessor {
 public:
  Error LoadCustomState(Reader& r) override { return custom.load(r); }
  Error SaveCustomState(Writer& w) override {
    return WriteAll(w, std::vector<uint8_t>{'C', 'U', custom.flag});
  }
  CustomState custom;
};

TEST(ComponentState, MissingPieces) {
  TestProcessor noRegistry;
  noRegistry.registry = nullptr;
  EXPECT_EQ(GetState(nullptr).error().text(), "get component state: component has no processor");
  EXPECT_EQ(SetState(nullptr, {}).text(), "set component state: component has no processor");
  EXPECT_EQ(GetState(&noRegistry).error().text(),
            "get component state: processor has no parameter registry");
  EXPECT_EQ(SetState(&noRegistry, {}).text(),
            "set component state: processor has no parameter registry");
}

TEST(ComponentState, RoundTripThroughStatefulProcessor) {
  StatefulTestProcessor a;
  a.custom.flag = 3;
  a.registry->Find(9)->SetNormalized(0.4);
  auto blob = GetState(&a);
  ASSERT_TRUE(blob) << blob.error().text();
  EXPECT_EQ(blob->size(), 14u + 36 + 4 + 8 + 3);

  StatefulTestProcessor b;
  ASSERT_FALSE(SetState(&b, *blob));
  EXPECT_EQ(b.custom.flag, 3);
  EXPECT_EQ(snapshot(*b.registry), snapshot(*a.registry));
}

TEST(ComponentState, ErrorsAreWrapped) {
  StatefulTestProcessor p;
  Error err = SetState(&p, Blob().header(3, 0).u32(0).b);
  EXPECT_EQ(err.text(), "set component state: unsupported state version: 3 (supported: 1..2)");
  EXPECT_TRUE(err.is(ErrUnsupportedVersion));

  TestProcessor plain;
  err = SetState(&plain, Blob().header(2, 1).record(0, 0.2).u32(1).u64(1).raw("x").b);
  EXPECT_TRUE(err.is(ErrNoCustomLoader));
  EXPECT_EQ(value(*plain.registry, 0), 0.2);

  auto blob = GetState(&plain);
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->size(), 14u + 36 + 4) << "no custom chunk without StatefulProcessor";
}

}  // namespace
}  // namespace heddle::state
