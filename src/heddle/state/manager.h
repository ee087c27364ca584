// The component state blob: "HEDDLE", version, the parameter values in registration order,
// and an optional custom chunk written and read by the plug-in.
#pragma once

#include <cstdint>
#include <functional>

#include "heddle/core/error.h"
#include "heddle/state/io.h"

namespace heddle::param {
class Registry;
}

namespace heddle::state {

extern const Error kErrNullRegistry;
extern const Error kErrInvalidFormat;
extern const Error kErrUnsupportedVersion;
extern const Error kErrNoCustomLoader;

inline constexpr uint32_t kStateVersion = 2;
inline constexpr uint64_t kMaxCustomStateLength = 67108864;

using CustomSaveFunc = std::function<Error(Writer&)>;
using CustomLoadFunc = std::function<Error(Reader&)>;

// Holds nothing between calls; the registry is borrowed.
class Manager {
 public:
  explicit Manager(param::Registry* registry) : registry_(registry) {}

  void SetCustomSaveFunc(CustomSaveFunc save) { custom_save_ = std::move(save); }
  void SetCustomLoadFunc(CustomLoadFunc load) { custom_load_ = std::move(load); }

  // A failed save may leave part of the blob in the writer.
  Error Save(Writer& w) const;
  // Reads and checks the whole blob before changing anything: the custom loader sees the
  // complete chunk only after the header and every record parsed, and the parameter values
  // are applied last. Any failure leaves the parameters as they were; kErrNoCustomLoader
  // still applies them.
  Error Load(Reader& r) const;

 private:
  param::Registry* registry_;
  CustomSaveFunc custom_save_;
  CustomLoadFunc custom_load_;
};

}  // namespace heddle::state
