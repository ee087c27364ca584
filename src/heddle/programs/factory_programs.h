// Factory programs of one instance: the program-change parameter and the rule that
// applies each chosen program exactly once, on a safe thread.
#pragma once

#include <atomic>
#include <memory>
#include <span>

#include "heddle/core/error.h"
#include "heddle/param/registry.h"
#include "heddle/plugin/processor.h"
#include "heddle/programs/program_list.h"

namespace heddle::process {
struct ParameterChange;
}

namespace heddle::programs {

class FactoryPrograms {
 public:
  static constexpr uint32_t kProcessingBit = 0x80000000u;

  // The index a normalized value selects; false for NaN and infinities.
  bool Index(double normalized, int32_t* out) const;
  Error SelectFromController(double normalized);
  // Audio thread, start of a block, before the block's changes are applied.
  void ApplyPending(std::span<const process::ParameterChange> changes);
  void ApplyIndex(int32_t index);

  void SetProcessing(bool on);
  // A state load drops a pending choice.
  void DropPending();

  const FactoryProgramList& List() const { return list_; }
  param::Parameter* Parameter() const { return parameter_; }

 private:
  friend Result<std::unique_ptr<FactoryPrograms>> NewFactoryPrograms(FactoryProgramProvider&,
                                                                     param::Registry*);
  FactoryProgramList list_;
  param::Parameter* parameter_ = nullptr;
  FactoryProgramProvider* provider_ = nullptr;
  std::atomic<uint32_t> selection_{0};
};

Result<std::unique_ptr<FactoryPrograms>> NewFactoryPrograms(FactoryProgramProvider& provider,
                                                            param::Registry* registry);

}  // namespace heddle::programs
