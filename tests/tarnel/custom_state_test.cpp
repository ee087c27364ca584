// The custom chunk: "TRN1", the flag byte and the "PB01" program bank block.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "heddle/state/io.h"
#include "tarnel/processor.h"
#include "tarnel/programbank/bank.h"
#include "tarnel/readout_of.h"

namespace tarnel {
namespace {

using Bytes = std::vector<uint8_t>;

void PutDouble(Bytes& out, double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// The terminating zero is left out, so a tag adds exactly its four characters.
Bytes Text(const char* s) {
  return Bytes(s, s + std::strlen(s));
}

// Five bytes in all with a four-letter tag, which is why the tests look for the flags at offset 4
// and the bank block at offset 5.
Bytes Header(const char* tag, uint8_t flags) {
  Bytes b = Text(tag);
  b.push_back(flags);
  return b;
}

// A bank block of 16 slot values, program-major.
Bytes BankBlock(const std::vector<double>& slots, const char* tag = "PB01") {
  // The number of values is not checked here, and the tag can be swapped, so the refusal tests can
  // build malformed blocks with the same helper.
  Bytes b = Text(tag);
  for (double v : slots) PutDouble(b, v);
  return b;
}

// Sixteen different values from 0 to 1, all inside the accepted range, so a slot stored or read in
// the wrong place shows up as a wrong number.
std::vector<double> DistinctSlots() {
  std::vector<double> s;
  for (int i = 0; i < 16; ++i) s.push_back(i / 15.0);
  return s;
}

// Takes a by value, so chunks shared between several cases are not altered.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Save(AmpProcessor& p) {
  heddle::state::BufferWriter w;
  EXPECT_FALSE(p.SaveCustomState(w));
  return w.bytes;
}

// Hands the error back unchecked, since some callers expect success and others a particular
// refusal.
heddle::Error Load(AmpProcessor& p, const Bytes& chunk) {
  heddle::state::BytesReader r(chunk);
  return p.LoadCustomState(r);
}

// The chunk of a fresh instance, written out from the factory program table: linear
// controls map (plain - min) / (max - min), HPF Frequency log1p(1000 u) / log1p(1000).
Bytes FreshChunk() {
  const double min[] = {0, -100, -100, -20, 0, 2, 0, -120};
  const double max[] = {6, 100, 100, 20, 1, 20000, 100, -20};
  // 3.9 goes through float because the program holds the single. Starting from the double would
  // move the slot by about 2e-9, far more than EXPECT_DOUBLE_EQ forgives.
  const double table[2][8] = {{0, 0, 0, 0, 0, 100, 0, -75},
                              {3, 43.5, 41, static_cast<float>(3.9), 0, 565, 9, -75}};
  std::vector<double> slots;
  for (const auto& program : table) {
    for (int c = 0; c < 8; ++c) {
      const double u = (program[c] - min[c]) / (max[c] - min[c]);
      // For 100 Hz, u is 98 / 19998, about 0.0049, and the logarithmic curve lifts that to about
      // 0.257.
      slots.push_back(c == 5 ? std::log1p(1000 * u) / std::log1p(1000.0) : u);
    }
  }
  return Concat(Header("TRN1", 0), BankBlock(slots));
}

TEST(CustomState, FreshInstanceSavesTheFactoryPrograms) {
  AmpProcessor p;
  const Bytes saved = Save(p);
  // Tag 4, flags 1, bank tag 4 and 16 doubles of 8 bytes make 137. The assertion also guards the
  // raw offsets used below.
  ASSERT_EQ(saved.size(), 137u);
  const Bytes expected = FreshChunk();
  // Tags and flags must match byte for byte; the slots are compared as numbers, because
  // recomputing them here may round the last bits differently.
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 9, expected.begin()));
  for (size_t i = 0; i < 16; ++i) {
    double got, want;
    std::memcpy(&got, &saved[9 + 8 * i], 8);
    std::memcpy(&want, &expected[9 + 8 * i], 8);
    EXPECT_DOUBLE_EQ(got, want) << "slot " << i;
  }
  AmpProcessor q;
  EXPECT_FALSE(Load(q, saved));
  EXPECT_EQ(Save(q), saved);
  EXPECT_EQ(q.Flags(), 0u);
}

TEST(CustomState, AcceptedChunksRestoreBankAndFlags) {
  struct Case {
    const char* name;
    Bytes chunk;
    uint32_t flags;
    bool bank_replaced;
  };
  const Bytes loaded = BankBlock(DistinctSlots());
  // Only exact zeros and ones, with the second program mirroring the first, to show that both ends
  // of the range are accepted.
  const std::vector<double> edges{0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0};
  const Case cases[] = {
      {"header only keeps the bank", Header("TRN1", 8), 8, false},
      {"all four bits", Concat(Header("TRN1", 15), loaded), 15, true},
      {"no bits", Concat(Header("TRN1", 0), loaded), 0, true},
      {"range ends", Concat(Header("TRN1", 4), BankBlock(edges)), 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AmpProcessor p;
    // Flags no case restores, so that each case shows the byte replacing them.
    p.GetParameters()->Get(Id(Control::kModel))->SetNormalized(1);
    p.ControllerParameterChanged(Id(Control::kModel), 1);
    p.GetParameters()->Get(Id(Control::kDrive))->SetNormalized(0);
    p.ControllerParameterChanged(Id(Control::kDrive), 0);
    // Starting from 9 also tells replacing from merging: or-ing the loaded byte in would leave 9,
    // 9 and 13 where 8, 0 and 4 are expected.
    ASSERT_EQ(p.Flags(), 9u);
    const Bytes before = Save(p);
    const double model = p.GetParameters()->Get(Id(Control::kModel))->GetNormalized();

    const heddle::Error err = Load(p, c.chunk);
    ASSERT_FALSE(err) << err.Text();
    EXPECT_EQ(p.Flags(), c.flags);
    const Bytes after = Save(p);
    EXPECT_EQ(after[4], c.flags);  // the flag byte after the tag
    if (c.bank_replaced)
      EXPECT_TRUE(std::equal(after.begin() + 5, after.end(), c.chunk.begin() + 5));
    else
      EXPECT_TRUE(std::equal(after.begin() + 5, after.end(), before.begin() + 5));
    // The controls themselves stay where they were.
    EXPECT_EQ(p.GetParameters()->Get(Id(Control::kModel))->GetNormalized(), model);
  }
}

TEST(CustomState, LoadedBankFeedsTheNextSelection) {
  AmpProcessor p;
  std::vector<double> slots = DistinctSlots();
  ASSERT_FALSE(Load(p, Concat(Header("TRN1", 0), BankBlock(slots))));
  // The program comes from the bank just loaded, not from the built-in table. Slots are
  // program-major, so program 1 starts at slot 8 and its first control gets 8 / 15.
  p.ApplyFactoryProgram(1);
  for (uint32_t id = 0; id < kControlCount; ++id)
    EXPECT_EQ(p.GetParameters()->Get(id)->GetNormalized(), slots[8 + id]) << id;
}

TEST(CustomState, RefusedChunksChangeNothing) {
  struct Case {
    const char* name;
    Bytes chunk;
    const char* message;
  };
  const Bytes bank = BankBlock(DistinctSlots());
  std::vector<double> high = DistinctSlots();
  // Slot 11 is control 3 of the second program, so the range check has to reach beyond the first
  // eight values.
  high[11] = 1.5;
  std::vector<double> nan = DistinctSlots();
  nan[3] = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> negative = DistinctSlots();
  // A tiny negative number shows that the lower limit has no tolerance.
  negative[0] = -1e-300;
  const Bytes truncated_bank(bank.begin(), bank.end() - 1);
  Bytes long_bank = bank;
  long_bank.push_back(0);
  // Fewer than the five header bytes is a short read. Once the header is complete and valid, a
  // bank of the wrong length, even a bare tag, is a bank error. 16 is the first flag byte beyond
  // the four known bits.
  const Case cases[] = {
      {"flag byte 16", Concat(Header("TRN1", 16), bank), "invalid Tarnel state"},
      {"flag byte 255", Concat(Header("TRN1", 255), bank), "invalid Tarnel state"},
      {"wrong tag", Concat(Header("TRN2", 0), bank), "invalid Tarnel state"},
      {"value 1.5", Concat(Header("TRN1", 8), BankBlock(high)), "invalid program bank state"},
      {"NaN value", Concat(Header("TRN1", 8), BankBlock(nan)), "invalid program bank state"},
      {"negative value", Concat(Header("TRN1", 8), BankBlock(negative)),
       "invalid program bank state"},
      {"bank tag", Concat(Header("TRN1", 8), BankBlock(DistinctSlots(), "PB02")),
       "invalid program bank state"},
      {"bank one byte short", Concat(Header("TRN1", 8), truncated_bank),
       "invalid program bank state"},
      {"bank one byte long", Concat(Header("TRN1", 8), long_bank), "invalid program bank state"},
      {"bank far too long", Concat(Concat(Header("TRN1", 8), bank), bank),
       "invalid program bank state"},
      {"bank tag only", Concat(Header("TRN1", 8), Text("PB01")), "invalid program bank state"},
      {"empty", {}, "short read"},
      {"short header", Text("TRN1"), "short read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AmpProcessor p;
    p.GetParameters()->Get(Id(Control::kDrive))->SetNormalized(0);
    p.ControllerParameterChanged(Id(Control::kDrive), 0);
    const Bytes before = Save(p);

    const heddle::Error err = Load(p, c.chunk);
    ASSERT_TRUE(err);
    EXPECT_EQ(err.Text(), c.message);
    // Whole saves are compared, so a valid flag byte in front of a bad bank must not replace the
    // old flags either.
    EXPECT_EQ(Save(p), before);
  }
}

TEST(CustomState, BankErrorIsTheBanksOwn) {
  AmpProcessor p;
  std::vector<double> high = DistinctSlots();
  // The bank's error has to come through LoadCustomState as the same kind, not merely with the
  // same text.
  high[0] = 1.5;
  EXPECT_TRUE(
      Load(p, Concat(Header("TRN1", 8), BankBlock(high))).Is(programbank::kErrInvalidState));
}

// Takes `accept` bytes in all; a write that does not fit any more comes out short.
class FailingWriter : public heddle::state::Writer {
 public:
  explicit FailingWriter(size_t accept) : accept_(accept) {}
  // A write is taken whole or not at all, and a refused one leaves the remaining allowance as it
  // was.
  heddle::Error Write(std::span<const uint8_t> buf) override {
    if (buf.size() > accept_) return heddle::Error::OfKind(heddle::ErrorKind::kShortWrite);
    accept_ -= buf.size();
    return {};
  }

 private:
  size_t accept_;
};

TEST(CustomState, ShortWritesAreReported) {
  // The limits fall at nothing, after each part of the layout (tag, flags, bank tag) and one byte
  // before the full 137, so some write must fail however the saver splits its output.
  for (size_t accept : {0, 4, 5, 9, 136}) {
    AmpProcessor p;
    FailingWriter w(accept);
    EXPECT_TRUE(p.SaveCustomState(w).Is(heddle::ErrorKind::kShortWrite)) << accept;
  }
}

TEST(CreateProcessor, InstancesShareNoState) {
  AmpProcessor first, second;
  ASSERT_NE(first.GetParameters(), second.GetParameters());
  ASSERT_NE(first.GetBuses(), second.GetBuses());
  const Bytes untouched = Save(second);

  // Only the first instance is initialized, moved and given a program; the second must still
  // report 44100 and its defaults.
  ASSERT_FALSE(first.Initialize(48000, 512));
  first.GetParameters()->Get(Id(Control::kDrive))->SetNormalized(0.1);
  first.ControllerParameterChanged(Id(Control::kDrive), 0.1);
  first.ApplyFactoryProgram(1);
  first.GetParameters()->Get(Id(Control::kNoise))->SetNormalized(1);

  const response::Sounding fresh = tarneltest::ReadoutOf(second)->Heard();
  EXPECT_EQ(fresh.rate, 44100);
  EXPECT_EQ(fresh.flags, 0u);
  EXPECT_EQ(fresh.values, (dsp::Values{0, 0, 0, 0, 0, 100, 0, -75}));
  EXPECT_EQ(Save(second), untouched);
  // Shows that the changes above do alter a save, so the unchanged save of the second instance
  // means something.
  EXPECT_NE(Save(first), untouched);
}

}  // namespace
}  // namespace tarnel
