/*
 * Both functions read the environment variable anew on each call, treat an empty value as unset
 * and check for the library file, not just the bundle's path. They differ in how they report
 * failure: an empty optional or an exception.
 */
#include "hostkit/test_bundle.h"

#include <cstdlib>

#include "hostkit/host_error.h"

namespace hostkit {

std::optional<std::filesystem::path> FindTestBundle() {
  const char* value = std::getenv(kBundleVariable);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path bundle(value);
  if (!std::filesystem::exists(BundleLibrary(bundle))) return std::nullopt;
  return bundle;
}

std::shared_ptr<Module> OpenTestBundle() {
  const char* value = std::getenv(kBundleVariable);
  if (!value || !*value)
    throw HostError(std::string(kBundleVariable) + " is not set; run the test through ctest");
  const std::filesystem::path bundle(value);
  if (!std::filesystem::exists(BundleLibrary(bundle)))
    throw HostError("the plug-in bundle is not built: " + BundleLibrary(bundle).string() +
                    " is missing");
  return Module::Open(bundle);
}

}  // namespace hostkit
