// The CLAP driver of the format-neutral scenarios: a Subject over hostkit's CLAP host, as a
// CLAP host loads the file.
#pragma once

#include <string>

#include "cli/stress/subject.h"

namespace cli::stress {

// True for a path that names a CLAP file (a regular file ending in .clap).
bool IsClapFile(const std::string& path);

SubjectMaker ClapSubjects(const std::string& file);

}  // namespace cli::stress
