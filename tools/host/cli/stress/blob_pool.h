// Blobs the plug-in wrote, shared by every thread and instance as material for setState.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "cli/stress/dice.h"

namespace cli::stress {

class BlobPool {
 public:
  void Add(std::vector<uint8_t> blob);
  // Empty when nothing was saved yet.
  std::vector<uint8_t> Any(Dice& dice) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::vector<uint8_t>> blobs_;
};

}  // namespace cli::stress
