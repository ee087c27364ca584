/*
 * Publishes the sample rate and flag bits through atomics, and runs each audio block with them.
 */
#include "tarnel/dsp/amp_core.h"

#include <bit>

#include "tarnel/control_table.h"
#include "tarnel/dsp/amp_coefficients.h"

namespace tarnel::dsp {

heddle::Error AmpCore::Initialize(double new_rate, int32_t /*maximum_block_size*/) {
  const double r = AsSingle(new_rate);
  // Written as a negation so that NaN is rejected too.
  if (!(r > 0 && r <= kMaxSampleRate)) {
    return heddle::Errorf("invalid Tarnel sample rate %g", r);
  }
  const double previous = std::bit_cast<double>(rate.exchange(std::bit_cast<uint64_t>(r)));
  // A first call at 44100 leaves the latch clear; 48000 followed by 44100 keeps it set, since bits
  // are only added here.
  if (r != 44100 || (previous != 0 && previous != r)) flags.fetch_or(kModelLatch);
  return {};
}

double AmpCore::SampleRate() const {
  return std::bit_cast<double>(rate.load());
}

void AmpCore::ProcessFrames(double block_rate, const float* left, const float* right,
                            float* out_left, float* out_right, std::size_t count,
                            const Values& values) {
  // Loads before exchanging: the exchange is a locked instruction, costly on every block.
  if (reset.load() && reset.exchange(false)) engine.ClearRingsAndFilters();
  // Must precede Process, or a non-finite filter state would feed back into every later sample.
  // Configure returns early when nothing changed, so calling it per block is cheap.
  engine.RecoverNonFinite();
  engine.Configure(block_rate, values, flags.load());
  engine.Process(left, right, out_left, out_right, count);
}

}  // namespace tarnel::dsp
