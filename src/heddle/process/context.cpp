/*
 * Holds the data of one processing block and collects its parameter changes in arrays that the
 * constructor sizes once. Adding and sorting changes then work inside those arrays without
 * allocating. When the array is full, changes are merged or counted as dropped rather than making
 * it grow.
 */
#include "heddle/process/context.h"

#include <algorithm>

namespace heddle::process {

Context::Context(int32_t max_block_size, param::Registry* registry, int change_capacity)
    : params_(registry), event_buffer_(std::make_unique<midi::EventBuffer>()) {
  size_t block = static_cast<size_t>(std::max(max_block_size, 0));
  work_buffer.assign(block, 0.0f);
  temp_buffer.assign(block, 0.0f);
  sample_in.reserve(32);
  sample_out.reserve(32);
  // The block size is raised to at least 128 and then cut to the cap, which wins: with a cap of
  // 16384, a block of 64 gives 128 entries, 512 gives 512 and 20000 gives 16384.
  int changes = std::min(std::max<int>(max_block_size, kMinChangeCapacity), change_capacity);
  param_changes_.resize(static_cast<size_t>(changes));
  sort_scratch_.resize(param_changes_.size());
}

int Context::NumSamples() const {
  // An explicit count wins even when it is 0; the channel lengths are only a fallback.
  if (has_num_samples_) return num_samples_;
  if (!input.empty()) return static_cast<int>(input[0].size());
  if (!output.empty()) return static_cast<int>(output[0].size());
  return 0;
}

void Context::SetNumSamples(int n) {
  num_samples_ = std::max(n, 0);
  has_num_samples_ = true;
}

void Context::AddParameterChange(uint32_t id, double value, int sample_offset) {
  if (change_count_ < static_cast<int>(param_changes_.size())) {
    param_changes_[change_count_++] = {id, value, sample_offset};
    return;
  }
  // The array is full, so the newest entry with this id is overwritten in place. Its slot stays
  // but its offset changes, so order by offset holds only after SortParameterChanges.
  for (int i = change_count_ - 1; i >= 0; --i)
    if (param_changes_[i].param_id == id) {
      param_changes_[i].value = value;
      param_changes_[i].sample_offset = sample_offset;
      ++coalesced_count_;
      return;
    }
  ++dropped_count_;
}

void Context::SortParameterChanges() {
  if (change_count_ < 2) return;
  // Bottom-up merge sort into the preallocated scratch: stable, O(n log n), no allocation.
  ParameterChange* from = param_changes_.data();
  ParameterChange* to = sort_scratch_.data();
  const int n = change_count_;
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      // Clamping to n handles a short tail: its second run is empty and the merge just copies it.
      int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::merge(from + lo, from + mid, from + mid, from + hi, to + lo,
                 [](const ParameterChange& a, const ParameterChange& b) {
                   return a.sample_offset < b.sample_offset;
                 });
    }
    std::swap(from, to);
  }
  // Each pass swaps the arrays, so an odd number of passes ends in the scratch: 2 entries take one
  // pass and are copied back, 4 take two and are already in place.
  if (from != param_changes_.data()) std::copy(from, from + n, param_changes_.data());
}

void Context::Clear() {
  for (Channel& c : output) std::fill(c.begin(), c.end(), 0.0f);
}

}  // namespace heddle::process
