// The VST 3 driver of the format-neutral scenarios: a Subject over hostkit's Plugin.
#pragma once

#include <memory>

#include "cli/stress/subject.h"
#include "hostkit/module.h"

namespace cli::stress {

SubjectMaker Vst3Subjects(std::shared_ptr<hostkit::Module> module);

}  // namespace cli::stress
