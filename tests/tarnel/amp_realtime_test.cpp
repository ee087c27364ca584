// The audio path allocates nothing, including when the settings change between blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <span>
#include <vector>

#include "tarnel/dsp/amp_core.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The pair is malloc/free underneath, which GCC cannot see through under sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace tarnel::dsp {
namespace {

TEST(AudioPath, AllocatesNothingPerBlock) {
  ampCore core;
  ASSERT_FALSE(core.Initialize(48000, 256));
  std::vector<float> left(256, 0.25f), right(256, -0.25f), outL(256), outR(256);
  const std::vector<std::span<const float>> in{left, right};
  const std::vector<std::span<float>> out{outL, outR};
  Values values{0, 0, 0, 0, 0, 100, 0, -75};

  const long before = allocations.load();
  for (int b = 0; b < 200; ++b) {
    values[modelValue] = b % 7;
    values[driveValue] = (b % 5) * 50.0 - 100;
    values[processValue] = b % 2;
    values[hpfFrequencyValue] = 100 + b;
    if (b % 17 == 0) core.reset.store(true);
    core.ProcessAudio(in, out, 256, values);
  }
  EXPECT_EQ(allocations.load(), before);
}

}  // namespace
}  // namespace tarnel::dsp
