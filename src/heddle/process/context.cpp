#include "heddle/process/context.h"

#include <algorithm>

namespace heddle::process {

Context::Context(int32_t maxBlockSize, param::Registry* registry, int changeCapacity)
    : params(registry), eventBuffer(std::make_unique<midi::EventBuffer>()) {
  size_t block = static_cast<size_t>(std::max(maxBlockSize, 0));
  workBuffer.assign(block, 0.0f);
  tempBuffer.assign(block, 0.0f);
  sampleIn.reserve(32);
  sampleOut.reserve(32);
  int changes = std::min(std::max<int>(maxBlockSize, kMinChangeCapacity), changeCapacity);
  paramChanges.resize(static_cast<size_t>(changes));
  sortScratch.resize(paramChanges.size());
}

int Context::NumSamples() const {
  if (hasNumSamples) return numSamples;
  if (!Input.empty()) return static_cast<int>(Input[0].size());
  if (!Output.empty()) return static_cast<int>(Output[0].size());
  return 0;
}

void Context::SetNumSamples(int n) {
  numSamples = std::max(n, 0);
  hasNumSamples = true;
}

void Context::AddParameterChange(uint32_t id, double value, int sampleOffset) {
  if (changeCount < static_cast<int>(paramChanges.size())) {
    paramChanges[changeCount++] = {id, value, sampleOffset};
    return;
  }
  for (int i = changeCount - 1; i >= 0; --i)
    if (paramChanges[i].ParamID == id) {
      paramChanges[i].Value = value;
      paramChanges[i].SampleOffset = sampleOffset;
      ++coalescedCount;
      return;
    }
  ++droppedCount;
}

void Context::SortParameterChanges() {
  if (changeCount < 2) return;
  // Bottom-up merge sort into the preallocated scratch: stable, O(n log n), no allocation.
  ParameterChange* from = paramChanges.data();
  ParameterChange* to = sortScratch.data();
  const int n = changeCount;
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::merge(from + lo, from + mid, from + mid, from + hi, to + lo,
                 [](const ParameterChange& a, const ParameterChange& b) {
                   return a.SampleOffset < b.SampleOffset;
                 });
    }
    std::swap(from, to);
  }
  if (from != paramChanges.data()) std::copy(from, from + n, paramChanges.data());
}

void Context::ApplyParameterChange(const ParameterChange& change) const {
  if (!params) return;
  if (param::Parameter* p = params->Find(change.ParamID)) p->SetNormalized(change.Value);
}

void Context::Clear() {
  for (Channel& c : Output) std::fill(c.begin(), c.end(), 0.0f);
}

}  // namespace heddle::process
