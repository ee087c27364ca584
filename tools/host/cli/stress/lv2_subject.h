// The LV2 driver of the format-neutral scenarios: a Subject over lilv, as an LV2 host loads
// the bundle.
#pragma once

#include <string>

#include "cli/stress/subject.h"

namespace cli::stress {

// True for a path that names an LV2 bundle (a folder ending in .lv2).
bool IsLv2Bundle(const std::string& path);

SubjectMaker Lv2Subjects(const std::string& bundle);

}  // namespace cli::stress
