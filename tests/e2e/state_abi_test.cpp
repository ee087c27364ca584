#include <cstring>
#include <random>

#include "e2e/abi.h"
#include "hostkit/memory_stream.h"
#include "hostkit/plugin.h"

namespace e2e {
namespace {

using namespace vst3;

std::unique_ptr<hostkit::Plugin> fresh() {
  auto p = hostkit::Plugin::create(hostkit::openTestBundle());
  p->initialize();
  return p;
}

// Renders a fixed signal and returns the output, for comparing two instances bit for bit.
std::vector<float> render(hostkit::Plugin& p) {
  p.setupProcessing(48000, 128);
  p.activate();
  std::vector<float> result;
  std::vector<float> in(128), l(128), r(128);
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {l.data(), r.data()};
  for (int b = 0; b < 40; ++b) {
    for (int i = 0; i < 128; ++i) in[i] = 0.4f * std::sin(0.02f * (b * 128 + i));
    p.process(ins, outs, 128);
    result.insert(result.end(), l.begin(), l.end());
    result.insert(result.end(), r.begin(), r.end());
  }
  p.deactivate();
  return result;
}

TEST(StateABI, FreshBlobLayout) {
  auto p = fresh();
  std::vector<uint8_t> blob = p->getState();
  ASSERT_EQ(blob.size(), 271u);
  const uint8_t head[] = {'H', 'E', 'D', 'D', 'L', 'E', 2, 0, 0, 0, 9, 0, 0, 0};
  EXPECT_EQ(std::memcmp(blob.data(), head, sizeof head), 0);
  // After the 9 records: marker 1, length 137, then "TRN1", flags and "PB01".
  const size_t custom = 14 + 9 * 12;
  EXPECT_EQ(blob[custom], 1);
  EXPECT_EQ(blob[custom + 4], 137);
  EXPECT_EQ(std::memcmp(&blob[custom + 12], "TRN1", 4), 0);
  EXPECT_EQ(std::memcmp(&blob[custom + 17], "PB01", 4), 0);
  EXPECT_EQ(p->getControllerState(), blob) << "the controller state is the same blob";
  p->close();
}

TEST(StateABI, ReachableStatesRoundTripToIdenticalBlobsAndAudio) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 12; ++trial) {
    auto a = fresh();
    for (int step = 0; step < 20; ++step) {
      ParamID id = rng() % 9;
      a->setNormalized(id, unit(rng));
    }
    std::vector<uint8_t> blob = a->getState();
    auto b = fresh();
    b->setState(blob);
    EXPECT_EQ(b->getState(), blob) << "trial " << trial;
    EXPECT_EQ(render(*a), render(*b)) << "trial " << trial;
    a->close();
    b->close();
  }
}

TEST(StateABI, BadBlobsChangeNothing) {
  auto p = fresh();
  p->setNormalized(1, 0.8);
  p->setNormalized(8, 1.0);
  const std::vector<uint8_t> good = p->getState();
  std::mt19937 rng(11);
  auto refuse = [&](std::vector<uint8_t> blob, const char* what) {
    hostkit::MemoryStream s(std::move(blob));
    tresult r = p->component()->vtbl->setState(p->component(), s.iface());
    if (r == kResultOk) {  // some mutations are still valid blobs
      p->setState(good);
      return;
    }
    ASSERT_EQ(p->getState(), good) << what;
  };
  for (size_t n = 0; n < good.size(); ++n) refuse({good.begin(), good.begin() + n}, "truncated");
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> b = good;
    b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    refuse(b, "bit flip");
    b.resize(rng() % 400);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    refuse(b, "random");
  }
  std::vector<uint8_t> longer = good;
  longer.resize(good.size() + 50, 0xEE);
  hostkit::MemoryStream extended(longer);
  EXPECT_EQ(p->component()->vtbl->setState(p->component(), extended.iface()), kResultOk)
      << "bytes after the chunk are not read";
  EXPECT_EQ(p->component()->vtbl->setState(p->component(), nullptr), kResultFalse);
  p->close();
}

TEST(StateABI, MisbehavingStreams) {
  auto p = fresh();
  const std::vector<uint8_t> blob = p->getState();
  {
    hostkit::MemoryStream s(blob);
    s.faults().maxReadChunk = 7;  // short reads are fine
    EXPECT_EQ(p->component()->vtbl->setState(p->component(), s.iface()), kResultOk);
  }
  {
    hostkit::MemoryStream s(blob);
    s.faults().failReadsAfter = 100;
    EXPECT_EQ(p->component()->vtbl->setState(p->component(), s.iface()), kResultFalse);
  }
  {
    hostkit::MemoryStream s(blob);
    s.faults().reportedCount = -4;
    EXPECT_EQ(p->component()->vtbl->setState(p->component(), s.iface()), kResultFalse);
  }
  {
    hostkit::MemoryStream s;
    s.faults().maxWriteChunk = 50;
    EXPECT_EQ(p->component()->vtbl->getState(p->component(), s.iface()), kResultFalse)
        << "a short write fails";
  }
  p->close();
}

// Claims to be larger than 256 MiB through seek and tell; must be refused unread.
struct HugeStream {
  IBStream iface{&vtbl};
  int64_t pos = 0;
  int reads = 0;
  static constexpr int64_t kSize = (int64_t{256} << 20) + 1;
  static HugeStream* self(IBStream* s) { return reinterpret_cast<HugeStream*>(s); }
  static inline const IBStreamVtbl vtbl = {
      [](IBStream*, const uint8_t*, void** obj) -> tresult {
        *obj = nullptr;
        return kNoInterface;
      },
      [](IBStream*) -> uint32_t { return 1; },
      [](IBStream*) -> uint32_t { return 1; },
      [](IBStream* s, void*, int32_t, int32_t* n) -> tresult {
        ++self(s)->reads;
        if (n) *n = 0;
        return kResultOk;
      },
      [](IBStream*, void*, int32_t, int32_t*) -> tresult { return kResultFalse; },
      [](IBStream* s, int64_t pos, int32_t mode, int64_t* result) -> tresult {
        HugeStream* h = self(s);
        h->pos = mode == kSeekEnd ? kSize + pos : mode == kSeekCur ? h->pos + pos : pos;
        if (result) *result = h->pos;
        return kResultOk;
      },
      [](IBStream* s, int64_t* pos) -> tresult {
        *pos = self(s)->pos;
        return kResultOk;
      },
  };
};

TEST(StateABI, HugeStreamIsRefusedWithoutReading) {
  auto p = fresh();
  HugeStream s;
  EXPECT_EQ(p->component()->vtbl->setState(p->component(), &s.iface), kResultFalse);
  EXPECT_EQ(s.reads, 0);
  p->close();
}

}  // namespace
}  // namespace e2e
