// The editor's only path to parameters: values change at once, and the host hears each
// edit as a begin/perform/end gesture through the instance's host notifier.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "heddle/core/error.h"

namespace heddle {
class Instance;
}

namespace heddle::editor {

// Parameter access as an editor sees it; safe to use while the audio thread runs.
class ParameterAccess {
 public:
  virtual ~ParameterAccess() = default;
  // The current normalized value, or nothing for an unknown parameter.
  virtual std::optional<double> Normalized(uint32_t id) const = 0;
  virtual Error BeginEdit(uint32_t id) = 0;
  virtual Error PerformEdit(uint32_t id, double value) = 0;
  virtual Error EndEdit(uint32_t id) = 0;
};

// A copy kept past its instance's release answers "unknown parameter" instead of reaching
// freed memory.
class EditorParameters : public ParameterAccess {
 public:
  EditorParameters() = default;
  explicit EditorParameters(std::weak_ptr<Instance> instance) : instance_(std::move(instance)) {}

  std::optional<double> Normalized(uint32_t id) const override;
  // Unknown parameter: "invalid argument".
  Error BeginEdit(uint32_t id) override;
  // Unknown parameter or a value that is not finite: "invalid argument". The value is
  // clamped to [0, 1], stored, and only then reported to the host.
  Error PerformEdit(uint32_t id, double value) override;
  Error EndEdit(uint32_t id) override;

 private:
  std::weak_ptr<Instance> instance_;
};

}  // namespace heddle::editor
