// The subcommands of tarnel-host; each returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace cli {

using Words = std::vector<std::string>;

int runInfo(const Words& words);
int runParams(const Words& words);
int runPrograms(const Words& words);
int runState(const Words& words);
int runRender(const Words& words);
int runGenGuitar(const Words& words);
int runStress(const Words& words);
int runEditor(const Words& words);

}  // namespace cli
