// The LV2 driver of the format-neutral scenarios: a Subject over lilv, as an LV2 host loads
// the bundle.
#pragma once

#include <string>

#include "cli/stress/subject.h"

namespace cli::stress {

SubjectMaker Lv2Subjects(const std::string& bundle);

}  // namespace cli::stress
