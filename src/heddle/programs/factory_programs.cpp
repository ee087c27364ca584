#include "heddle/programs/factory_programs.h"

#include <cmath>
#include <limits>

#include "heddle/param/builder.h"
#include "heddle/process/context.h"

namespace heddle::programs {

Result<std::unique_ptr<factoryPrograms>> newFactoryPrograms(FactoryProgramProvider& provider,
                                                            param::Registry* registry) {
  FactoryProgramList list = provider.FactoryPrograms();
  const Error invalid = Error::ofKind(ErrorKind::InvalidArgument);
  if (!registry || list.ID < 0 || list.Name.empty() ||
      list.Names.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
      list.DefaultIndex < 0 || static_cast<size_t>(list.DefaultIndex) >= list.Names.size())
    return errorf("invalid factory program list: %w", invalid);
  std::vector<param::ChoiceOption> options;
  for (size_t i = 0; i < list.Names.size(); ++i) {
    if (list.Names[i].empty()) return errorf("empty name for factory program %d: %w", i, invalid);
    options.push_back({static_cast<double>(i), list.Names[i], {}});
  }
  auto parameter = param::Choice(list.ParameterID, "Program", std::move(options))
                       .Default(list.DefaultIndex)
                       .AddFlags(param::IsProgramChange)
                       .TryBuild()
                       .parameter;
  if (Error err = registry->Add({parameter}))
    return errorf("register factory program parameter: %w", err);
  auto programs = std::make_unique<factoryPrograms>();
  programs->list_ = std::move(list);
  programs->parameter_ = parameter.get();
  programs->provider_ = &provider;
  return programs;
}

bool factoryPrograms::index(double normalized, int32_t* out) const {
  if (!std::isfinite(normalized)) return false;
  *out = static_cast<int32_t>(parameter_->Denormalize(normalized));
  return true;
}

void factoryPrograms::applyIndex(int32_t index) {
  if (index == static_cast<int32_t>(parameter_->GetPlain())) return;
  provider_->ApplyFactoryProgram(index);
  parameter_->SetPlain(index);
}

Error factoryPrograms::selectFromController(double normalized) {
  int32_t i;
  if (!index(normalized, &i)) return Error::ofKind(ErrorKind::InvalidArgument);
  uint32_t s = selection_.load();
  for (;;) {
    if (s & processingBit) {
      if (selection_.compare_exchange_weak(s, processingBit | static_cast<uint32_t>(i + 1)))
        return {};
    } else if (selection_.compare_exchange_weak(s, 0)) {
      applyIndex(i);
      return {};
    }
  }
}

void factoryPrograms::applyPending(std::span<const process::ParameterChange> changes) {
  uint32_t s = selection_.load();
  if ((s & ~processingBit) == 0) return;
  int32_t pending = static_cast<int32_t>(s & ~processingBit) - 1;
  bool hostSelects = false;
  for (const process::ParameterChange& c : changes) {
    int32_t i;
    if (c.ParamID != list_.ParameterID || !index(c.Value, &i)) continue;
    if (i == pending) {
      selection_.compare_exchange_strong(s, s & processingBit);
      return;
    }
    hostSelects = true;
  }
  if (hostSelects) return;
  if (selection_.compare_exchange_strong(s, s & processingBit)) applyIndex(pending);
}

void factoryPrograms::setProcessing(bool on) {
  if (on)
    selection_.fetch_or(processingBit);
  else
    selection_.fetch_and(~processingBit);
}

void factoryPrograms::dropPending() {
  selection_.fetch_and(processingBit);
}

}  // namespace heddle::programs
