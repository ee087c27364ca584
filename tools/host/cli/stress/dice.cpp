/*
 * Draws values for the stress calls, mixing ordinary ones with fixed lists of extremes; the
 * results depend only on the seed and the order of the draws.
 */
#include "cli/stress/dice.h"

namespace cli::stress {

double Dice::OddNormalized() {
  static const double kOdd[] = {0.0,  1.0,   0.5,   -0.25,   1.5,      kNaN,
                                kInf, -kInf, 1e300, -1e-300, 4.9e-324, 0.9999999999999999};
  return Chance(0.7) ? Unit() : Pick(kOdd);
}

uint32_t Dice::ParameterId(int32_t count) {
  static const uint32_t kUnknownIds[] = {9, 42, 0xFFFFFFFFu, 0x7FFFFFFFu, 1000};
  // A count of 0 gives ID 0 here, which is then unknown.
  if (Chance(0.85)) return uint32_t(Below(count));
  return Chance(0.5) ? Pick(kUnknownIds) : uint32_t(Bits());
}

int32_t Dice::Index(int32_t count) {
  static const int32_t kOdd[] = {-1, kIntMin, kIntMax, 1 << 20};
  if (Chance(0.75)) return Below(count);
  // The first index past the end, where an off-by-one error would show: 3 for a count of 3.
  if (Chance(0.5)) return count;
  return Pick(kOdd);
}

double Dice::OddRate() {
  static const double kRates[] = {22050, 44100, 48000, 96000, 192000, 1e-3,
                                  kNaN,  0,     -1,    8000,  384000, kInf};
  return Pick(kRates);
}

int32_t Dice::OddBlock() {
  static const int32_t kBlocks[] = {0, 1, 7, 64, 512, 4096, 8192, 100000, -5};
  return Pick(kBlocks);
}

}  // namespace cli::stress
