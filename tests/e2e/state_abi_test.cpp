/*
 * Checks a plug-in's saved state through the VST 3 ABI: its exact bytes, its round trip and its
 * refusal of bad input. Instances come initialized from one helper, and a second helper renders
 * audio so that two of them can be compared by sound as well as by blob. The refusal tests call
 * setState and getState through the component's vtable, since there the raw result code is what
 * counts. Streams with injected faults, and one with a hand-written vtable, stand in for hosts
 * that misbehave.
 */
#include <cstring>
#include <random>

#include "e2e/abi.h"
#include "hostkit/memory_stream.h"
#include "hostkit/plugin.h"

namespace e2e {
namespace {

using namespace vst3;

// The instance is initialized but not set up for processing or active, which is enough for state
// calls. The caller has to Close it.
std::unique_ptr<hostkit::Plugin> Fresh() {
  auto p = hostkit::Plugin::Create(hostkit::OpenTestBundle());
  p->Initialize();
  return p;
}

// Renders a fixed signal and returns the output, for comparing two instances bit for bit.
std::vector<float> Render(hostkit::Plugin& p) {
  // Set-up comes before activation, and the Deactivate at the end leaves the instance ready for
  // Close.
  p.SetupProcessing(48000, 128);
  p.Activate();
  std::vector<float> result;
  std::vector<float> in(128), l(128), r(128);
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {l.data(), r.data()};
  for (int b = 0; b < 40; ++b) {
    // The phase counts on across blocks (block 1 starts at sample 128), so the sine has no jump at
    // block borders. In all 40 * 128 = 5120 samples per channel.
    for (int i = 0; i < 128; ++i) in[i] = 0.4f * std::sin(0.02f * (b * 128 + i));
    p.Process(ins, outs, 128);
    result.insert(result.end(), l.begin(), l.end());
    result.insert(result.end(), r.begin(), r.end());
  }
  p.Deactivate();
  return result;
}

TEST(StateABI, FreshBlobLayout) {
  auto p = Fresh();
  std::vector<uint8_t> blob = p->GetState();
  // 14 bytes of head, 9 * 12 = 108 of records, 12 of marker and length, and the 137 that the
  // length counts: 271.
  ASSERT_EQ(blob.size(), 271u);
  // The numbers are little-endian 32-bit values after the six letters: 2, then the record count 9.
  const uint8_t head[] = {'H', 'E', 'D', 'D', 'L', 'E', 2, 0, 0, 0, 9, 0, 0, 0};
  EXPECT_EQ(std::memcmp(blob.data(), head, sizeof head), 0);
  // After the 9 records: marker 1, length 137, then "TRN1", flags and "PB01".
  const size_t custom = 14 + 9 * 12;
  EXPECT_EQ(blob[custom], 1);
  EXPECT_EQ(blob[custom + 4], 137);
  EXPECT_EQ(std::memcmp(&blob[custom + 12], "TRN1", 4), 0);
  EXPECT_EQ(std::memcmp(&blob[custom + 17], "PB01", 4), 0);
  EXPECT_EQ(p->GetControllerState(), blob) << "the controller state is the same blob";
  p->Close();
}

TEST(StateABI, ReachableStatesRoundTripToIdenticalBlobsAndAudio) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 12; ++trial) {
    auto a = Fresh();
    for (int step = 0; step < 20; ++step) {
      // IDs 0 to 8, one for each record in the blob. ID and value are drawn in separate
      // statements, which fixes the order of the draws.
      ParamID id = rng() % 9;
      a->SetNormalized(id, unit(rng));
    }
    // The blob is taken before Render, so both instances are compared from the same point:
    // parameters set, nothing processed yet.
    std::vector<uint8_t> blob = a->GetState();
    auto b = Fresh();
    b->SetState(blob);
    EXPECT_EQ(b->GetState(), blob) << "trial " << trial;
    EXPECT_EQ(Render(*a), Render(*b)) << "trial " << trial;
    a->Close();
    b->Close();
  }
}

TEST(StateABI, BadBlobsChangeNothing) {
  auto p = Fresh();
  p->SetNormalized(1, 0.8);
  p->SetNormalized(8, 1.0);
  const std::vector<uint8_t> good = p->GetState();
  std::mt19937 rng(11);
  // A blob either loads, and the baseline is then put back for the next case, or is refused and
  // must leave the state byte for byte as it was.
  auto refuse = [&](std::vector<uint8_t> blob, const char* what) {
    hostkit::MemoryStream s(std::move(blob));
    tresult r = p->Component()->vtbl->setState(p->Component(), s.Iface());
    if (r == kResultOk) {  // some mutations are still valid blobs
      p->SetState(good);
      return;
    }
    ASSERT_EQ(p->GetState(), good) << what;
  };
  for (size_t n = 0; n < good.size(); ++n) refuse({good.begin(), good.begin() + n}, "truncated");
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> b = good;
    b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    refuse(b, "bit flip");
    // Lengths run from 0 to 399, so both shorter and longer than a real blob.
    b.resize(rng() % 400);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    refuse(b, "random");
  }
  std::vector<uint8_t> longer = good;
  longer.resize(good.size() + 50, 0xEE);
  hostkit::MemoryStream extended(longer);
  EXPECT_EQ(p->Component()->vtbl->setState(p->Component(), extended.Iface()), kResultOk)
      << "bytes after the chunk are not read";
  EXPECT_EQ(p->Component()->vtbl->setState(p->Component(), nullptr), kResultFalse);
  p->Close();
}

TEST(StateABI, MisbehavingStreams) {
  auto p = Fresh();
  const std::vector<uint8_t> blob = p->GetState();
  {
    hostkit::MemoryStream s(blob);
    // At most 7 bytes a call means at least 39 reads for 271 bytes, so the reader has to loop
    // until it has what it asked for.
    s.Faults().max_read_chunk = 7;  // short reads are fine
    EXPECT_EQ(p->Component()->vtbl->setState(p->Component(), s.Iface()), kResultOk);
  }
  {
    hostkit::MemoryStream s(blob);
    s.Faults().fail_reads_after = 100;
    EXPECT_EQ(p->Component()->vtbl->setState(p->Component(), s.Iface()), kResultFalse);
  }
  {
    hostkit::MemoryStream s(blob);
    // The count is a signed out-parameter; a negative one has to end the load as a failure.
    s.Faults().reported_count = -4;
    EXPECT_EQ(p->Component()->vtbl->setState(p->Component(), s.Iface()), kResultFalse);
  }
  {
    hostkit::MemoryStream s;
    // Unlike a short read, a short write is not continued with the rest.
    s.Faults().max_write_chunk = 50;
    EXPECT_EQ(p->Component()->vtbl->getState(p->Component(), s.Iface()), kResultFalse)
        << "a short write fails";
  }
  p->Close();
}

// Claims to be larger than 256 MiB through seek and tell; must be refused unread.
struct HugeStream {
  // Must stay the first member: Self casts the interface pointer straight back to the struct.
  IBStream iface{&kVtbl};
  int64_t pos = 0;
  int reads = 0;
  static constexpr int64_t kSize = (int64_t{256} << 20) + 1;
  static HugeStream* Self(IBStream* s) { return reinterpret_cast<HugeStream*>(s); }
  static inline const IBStreamVtbl kVtbl = {
      [](IBStream*, const uint8_t*, void** obj) -> tresult {
        *obj = nullptr;
        return kNoInterface;
      },
      [](IBStream*) -> uint32_t { return 1; },
      [](IBStream*) -> uint32_t { return 1; },
      [](IBStream* s, void*, int32_t, int32_t* n) -> tresult {
        // Reports success with no bytes. A reader that got this far would fail too, so only the
        // count shows that it never tried.
        ++Self(s)->reads;
        if (n) *n = 0;
        return kResultOk;
      },
      [](IBStream*, void*, int32_t, int32_t*) -> tresult { return kResultFalse; },
      [](IBStream* s, int64_t pos, int32_t mode, int64_t* result) -> tresult {
        HugeStream* h = Self(s);
        // Seeking to offset 0 from the end gives kSize, 268435457, one byte over the limit.
        h->pos = mode == kSeekEnd ? kSize + pos : mode == kSeekCur ? h->pos + pos : pos;
        if (result) *result = h->pos;
        return kResultOk;
      },
      [](IBStream* s, int64_t* pos) -> tresult {
        *pos = Self(s)->pos;
        return kResultOk;
      },
  };
};

TEST(StateABI, HugeStreamIsRefusedWithoutReading) {
  auto p = Fresh();
  HugeStream s;
  EXPECT_EQ(p->Component()->vtbl->setState(p->Component(), &s.iface), kResultFalse);
  EXPECT_EQ(s.reads, 0);
  p->Close();
}

}  // namespace
}  // namespace e2e
