// Turning the user's parameter names and values into normalized values the plug-in accepts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/edition.h"

namespace cli {

struct ParamValue {
  vst3::ParamID id = 0;
  std::string title;
  double normalized = 0;
};

// `name` is a title (any case) or a numeric ID. A numeric `value` is plain (converted by
// the plug-in) or, with `normalized`, already in [0, 1]; any other text goes through the
// plug-in's own parser. Throws HostError naming the parameter and what is wrong.
ParamValue ResolveValue(Edition& plugin, const std::vector<hostkit::ParamInfo>& params,
                        std::string_view name, std::string_view value, bool normalized);

// Each "NAME=VALUE" of --set.
std::vector<ParamValue> ResolveSettings(Edition& plugin,
                                        const std::vector<hostkit::ParamInfo>& params,
                                        const std::vector<std::string>& sets, bool normalized);

// Factory program `index` through the parameter flagged as program change.
ParamValue ProgramValue(const std::vector<hostkit::ParamInfo>& params, long index);

// Both ways a DAW sends values: setParamNormalized on the controller now, and returned
// for the first processing block.
void ApplyToController(Edition& plugin, const std::vector<ParamValue>& values);

}  // namespace cli
