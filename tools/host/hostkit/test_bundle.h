// Finding the plug-in bundle under test: the test helper sets TARNEL_BUNDLE to the bundle
// in the build tree.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "hostkit/module.h"

namespace hostkit {

inline constexpr const char* kBundleVariable = "TARNEL_BUNDLE";

// The bundle named by TARNEL_BUNDLE when that is set and its library exists.
std::optional<std::filesystem::path> FindTestBundle();

// Opens that bundle; throws HostError saying why it cannot (variable unset, bundle not built).
std::shared_ptr<Module> OpenTestBundle();

}  // namespace hostkit
