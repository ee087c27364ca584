// One plug-in instance as the format-neutral scenarios drive it: stereo in and out, set up,
// running, automated and saved. Each edition's driver implements it over its own host
// interface (vst3_subject.h for VST 3).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cli::stress {

// A host automation point inside one block.
struct Change {
  uint32_t id;
  int32_t offset;
  double value;  // normalized
};

class Subject {
 public:
  virtual ~Subject() = default;
  // Ready to process blocks of at most `max_block` frames at `rate`.
  virtual void Start(double rate, int32_t max_block) = 0;
  // The parameters a host may automate.
  virtual std::vector<uint32_t> ParameterIds() = 0;
  // A value set from the controller side, between blocks or from another thread.
  virtual void SetValue(uint32_t id, double normalized) = 0;
  // One block of `frames` stereo frames with sorted changes; false when refused.
  virtual bool Process(const float* const in[2], float* const out[2], int32_t frames,
                       std::span<const Change> changes) = 0;
  virtual std::vector<uint8_t> SaveState() = 0;
  // False when the plug-in refused the blob.
  virtual bool LoadState(std::span<const uint8_t> blob) = 0;
  // Stops and releases the instance; a Violation names what it was left with.
  virtual void Close() = 0;
};

// Makes a new, not yet started instance; safe to call from any one thread at a time.
using SubjectMaker = std::function<std::unique_ptr<Subject>()>;

}  // namespace cli::stress
