// The command line's parameter settings against the plug-in's parameters: names are titles
// in any case or IDs, values plain numbers or the parameter's own texts.
#pragma once

#include <string_view>
#include <vector>

#include "formats/standalone/edit_queue.h"
#include "formats/standalone/options.h"
#include "formats/standalone/player.h"
#include "heddle/core/error.h"
#include "heddle/plugin/instance.h"

namespace standalone {

// What the first period hands the instance, as a host hands its first block the values it
// starts from: the program first, then each --set that moves its parameter, once, with its
// last value, in ID order.
heddle::Result<std::vector<Edit>> StartValues(heddle::Instance& instance, const Options& options);

heddle::Result<std::vector<ControllerMapping>> ControllerMappings(heddle::Instance& instance,
                                                                  const Options& options);

}  // namespace standalone
