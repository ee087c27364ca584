// Factory programs of one instance: the program-change parameter and the rule that
// applies each chosen program exactly once, on a safe thread.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <span>

#include "heddle/core/error.h"
#include "heddle/param/registry.h"
#include "heddle/programs/program_list.h"

namespace heddle {
class Processor;
}
namespace heddle::process {
struct ParameterChange;
}

namespace heddle::programs {

class FactoryPrograms {
 public:
  static constexpr uint32_t kProcessingBit = 0x80000000u;

  // The index a normalized value selects; nothing for NaN and infinities.
  std::optional<int32_t> Index(double normalized) const;
  Error SelectFromController(double normalized);
  // Audio thread, start of a block, before the block's changes are applied.
  void ApplyPending(std::span<const process::ParameterChange> changes);
  void ApplyIndex(int32_t index);

  void SetProcessing(bool on);
  // A state load drops a pending choice.
  void DropPending();
  // Whether a program was applied since the last call, on any thread.
  bool TakeApplied() { return applied_.exchange(false); }

  const FactoryProgramList& List() const { return list_; }
  param::Parameter* Parameter() const { return parameter_; }

 private:
  friend Result<std::unique_ptr<FactoryPrograms>> RegisterFactoryPrograms(FactoryProgramList,
                                                                          Processor&,
                                                                          param::Registry*);
  FactoryProgramList list_;
  param::Parameter* parameter_ = nullptr;
  Processor* processor_ = nullptr;
  std::atomic<uint32_t> selection_{0};
  std::atomic<bool> applied_{false};
};

// Checks the list and registers its program parameter after the processor's own ones;
// programs are applied through the processor's ApplyFactoryProgram.
Result<std::unique_ptr<FactoryPrograms>> RegisterFactoryPrograms(FactoryProgramList list,
                                                                 Processor& processor,
                                                                 param::Registry* registry);

}  // namespace heddle::programs
