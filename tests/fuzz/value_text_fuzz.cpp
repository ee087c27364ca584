// The --set values over any text, through the VST 3 edition built in the same tree: the first
// byte's low bit is --normalized, then one NAME=VALUE a line. A value taken lies in [0, 1].
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/edition.h"
#include "cli/param_values.h"
#include "hostkit/host_error.h"

namespace {

cli::Edition& Plugin() {
  static const std::unique_ptr<cli::Edition> edition = cli::OpenEdition(FUZZ_VST3_BUNDLE);
  return *edition;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool normalized = data[0] & 1;
  std::vector<std::string> sets;
  std::string line;
  for (size_t i = 1; i <= size; ++i) {
    if (i == size || data[i] == '\n') {
      sets.push_back(line);
      line.clear();
    } else {
      line += char(data[i]);
    }
  }
  static const std::vector<hostkit::ParamInfo> params = Plugin().Parameters();
  try {
    for (const cli::ParamValue& v : cli::ResolveSettings(Plugin(), params, sets, normalized))
      if (!(v.normalized >= 0 && v.normalized <= 1)) std::abort();
  } catch (const hostkit::HostError&) {
  }
  return 0;
}
