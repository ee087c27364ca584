// The stress host's random choices: a seeded generator, so that a run can be replayed, and
// the odd values hosts have been seen to send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>

namespace cli::stress {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

class Dice {
 public:
  explicit Dice(uint64_t seed) : rng_(seed) {}
  uint64_t Bits() { return rng_(); }
  int32_t Below(int32_t n) { return n <= 1 ? 0 : int32_t(rng_() % uint64_t(n)); }
  bool Chance(double p) { return Unit() < p; }
  double Unit() { return double(rng_() >> 11) * 0x1p-53; }
  template <typename T, size_t N>
  const T& Pick(const T (&options)[N]) {
    return options[size_t(Below(int32_t(N)))];
  }
  // Mostly [0, 1], sometimes out of range, NaN, infinite or tiny.
  double OddNormalized();
  // A parameter ID: mostly the plug-in's own, sometimes unknown ones.
  uint32_t ParameterId(int32_t count);
  // An index around [0, count): valid ones, the ends, far outside.
  int32_t Index(int32_t count);
  // Sample rates and block sizes hosts have been seen to set up with, odd ones included.
  double OddRate();
  int32_t OddBlock();

 private:
  std::mt19937_64 rng_;
};

}  // namespace cli::stress
