/*
 * Keeps up to 64 blobs behind a mutex and hands out copies; when full, a new blob overwrites index
 * 32.
 */
#include "cli/stress/blob_pool.h"

namespace cli::stress {

void BlobPool::Add(std::vector<uint8_t> blob) {
  std::lock_guard lock(mu_);
  if (blobs_.size() < 64)
    blobs_.push_back(std::move(blob));
  else
    blobs_[blobs_.size() / 2] = std::move(blob);
}

std::vector<uint8_t> BlobPool::Any(Dice& dice) const {
  std::lock_guard lock(mu_);
  if (blobs_.empty()) return {};
  return blobs_[size_t(dice.Below(int32_t(blobs_.size())))];
}

}  // namespace cli::stress
