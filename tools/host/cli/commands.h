// The subcommands of tarnel-host; each returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace cli {

using Words = std::vector<std::string>;

int RunInfo(const Words& words);
int RunParams(const Words& words);
int RunPrograms(const Words& words);
int RunState(const Words& words);
int RunRender(const Words& words);
int RunGenGuitar(const Words& words);
int RunStress(const Words& words);
int RunEditor(const Words& words);

}  // namespace cli
