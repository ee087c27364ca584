// The stream part of the hostile scenario: state saved into and loaded from host streams that
// fail half-way, deliver or take a few bytes at a time, lie about their counts or cannot
// seek, on the component's side and the controller's.
#pragma once

#include <cstdint>
#include <memory>

#include "hostkit/module.h"

namespace cli::stress {

// Returns the state calls made; throws Violation at the first undefined result.
int64_t RunHostileStreams(std::shared_ptr<hostkit::Module> module, uint64_t seed);

}  // namespace cli::stress
