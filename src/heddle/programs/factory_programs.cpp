/*
 * Turns program choices into calls on the processor, either at once or at the start of an audio
 * block. One atomic word carries the state between threads: the top bit says that processing is
 * on, and the lower 31 bits hold a waiting index plus one, with 0 for none. While processing is
 * on, SelectFromController only parks the choice there and ApplyPending picks it up.
 */
#include "heddle/programs/factory_programs.h"

#include <cmath>
#include <limits>

#include "heddle/param/builder.h"
#include "heddle/plugin/processor.h"
#include "heddle/process/context.h"

namespace heddle::programs {

Result<std::unique_ptr<FactoryPrograms>> RegisterFactoryPrograms(FactoryProgramList list,
                                                                 Processor& processor,
                                                                 param::Registry* registry) {
  const Error invalid = Error::OfKind(ErrorKind::kInvalidArgument);
  // The size limit keeps the largest index plus one within 31 bits, clear of kProcessingBit. An
  // empty list fails too, since no default index is below a size of 0.
  if (!registry || list.id < 0 || list.name.empty() ||
      list.names.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
      list.default_index < 0 || static_cast<size_t>(list.default_index) >= list.names.size())
    return Errorf("invalid factory program list: %w", invalid);
  std::vector<param::ChoiceOption> options;
  for (size_t i = 0; i < list.names.size(); ++i) {
    if (list.names[i].empty()) return Errorf("empty name for factory program %d: %w", i, invalid);
    options.push_back({static_cast<double>(i), list.names[i], {}});
  }
  auto parameter = param::Choice(list.parameter_id, "Program", std::move(options))
                       .Default(list.default_index)
                       .AddFlags(param::kProgramChange)
                       .TryBuild()
                       .parameter;
  if (Error err = registry->Add({parameter}))
    return Errorf("register factory program parameter: %w", err);
  auto programs = std::make_unique<FactoryPrograms>();
  programs->list_ = std::move(list);
  programs->parameter_ = parameter.get();
  // Kept as a plain pointer, so the processor must outlive the returned object.
  programs->processor_ = &processor;
  return programs;
}

std::optional<int32_t> FactoryPrograms::Index(double normalized) const {
  if (!std::isfinite(normalized)) return std::nullopt;
  return static_cast<int32_t>(parameter_->Denormalize(normalized));
}

void FactoryPrograms::ApplyIndex(int32_t index) {
  // Choosing the current program again does nothing, so it neither resets the processor nor raises
  // the applied flag.
  if (index == static_cast<int32_t>(parameter_->GetPlain())) return;
  processor_->ApplyFactoryProgram(index);
  parameter_->SetPlain(index);
  applied_.store(true);
}

Error FactoryPrograms::SelectFromController(double normalized) {
  const std::optional<int32_t> i = Index(normalized);
  if (!i) return Error::OfKind(ErrorKind::kInvalidArgument);
  uint32_t s = selection_.load();
  for (;;) {
    if (s & kProcessingBit) {
      // A newer choice replaces one still waiting. A failed exchange reloads `s`, so the loop
      // decides again whether processing is on.
      if (selection_.compare_exchange_weak(s, kProcessingBit | static_cast<uint32_t>(*i + 1)))
        return {};
    } else if (selection_.compare_exchange_weak(s, 0)) {
      ApplyIndex(*i);
      return {};
    }
  }
}

void FactoryPrograms::ApplyPending(std::span<const process::ParameterChange> changes) {
  uint32_t s = selection_.load();
  if ((s & ~kProcessingBit) == 0) return;
  int32_t pending = static_cast<int32_t>(s & ~kProcessingBit) - 1;
  bool host_selects = false;
  for (const process::ParameterChange& c : changes) {
    if (c.param_id != list_.parameter_id) continue;
    const std::optional<int32_t> i = Index(c.value);
    if (!i) continue;
    // The block itself carries the waiting choice, so the parked copy is dropped to avoid applying
    // it twice. With index 2 parked (word 0x80000003), a change to 2 clears it, while a change to
    // 1 leaves it parked for a later block.
    if (*i == pending) {
      selection_.compare_exchange_strong(s, s & kProcessingBit);
      return;
    }
    host_selects = true;
  }
  if (host_selects) return;
  // Succeeds only if the word is unchanged since it was read. If a newer choice came in meanwhile,
  // nothing is applied now and that choice waits for the next call.
  if (selection_.compare_exchange_strong(s, s & kProcessingBit)) ApplyIndex(pending);
}

// Only the top bit changes, so a parked choice survives stopping and restarting.
void FactoryPrograms::SetProcessing(bool on) {
  if (on)
    selection_.fetch_or(kProcessingBit);
  else
    selection_.fetch_and(~kProcessingBit);
}

void FactoryPrograms::DropPending() {
  selection_.fetch_and(kProcessingBit);
}

}  // namespace heddle::programs
