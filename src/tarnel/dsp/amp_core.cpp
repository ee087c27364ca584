#include "tarnel/dsp/amp_core.h"

#include <bit>

#include "tarnel/dsp/amp_coefficients.h"

namespace tarnel::dsp {

heddle::Error ampCore::Initialize(double newRate, int32_t /*maximumBlockSize*/) {
  const double r = asSingle(newRate);
  if (!(r > 0 && r <= 3.4028234663852886e38)) {
    return heddle::errorf("invalid Tarnel sample rate %g", r);
  }
  const double previous = std::bit_cast<double>(rate.exchange(std::bit_cast<uint64_t>(r)));
  if (r != 44100 || (previous != 0 && previous != r)) flags.fetch_or(modelLatch);
  return {};
}

double ampCore::sampleRate() const {
  return std::bit_cast<double>(rate.load());
}

void ampCore::processFrames(double blockRate, const float* left, const float* right, float* outLeft,
                            float* outRight, std::size_t count, const Values& values) {
  if (reset.exchange(false)) engine.clearRingsAndFilters();
  engine.recoverNonFinite();
  engine.configure(blockRate, values, flags.load());
  engine.process(left, right, outLeft, outRight, count);
}

}  // namespace tarnel::dsp
