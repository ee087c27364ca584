// state save / state load: the component state blob as a file.
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/param_values.h"
#include "cli/report.h"
#include "hostkit/module.h"
#include "hostkit/plugin.h"

namespace cli {
namespace {

// Values are set through the controller, as a DAW does for edits while it is stopped.
int save(const Words& words) {
  const Args args = parseArgs(words, {"--set"}, {"--normalized"});
  expectPositional(args, 2, "BUNDLE FILE");
  auto module = hostkit::Module::open(args.positional[0]);
  auto plugin = hostkit::Plugin::create(module);
  plugin->initialize();
  if (!args.sets.empty()) {
    const auto params = plugin->parameters();
    applyToController(*plugin,
                      resolveSettings(*plugin, params, args.sets, args.flag("--normalized")));
  }
  const std::vector<uint8_t> blob = plugin->getState();
  writeBytes(args.positional[1], blob);
  std::printf("saved %zu bytes to %s\n", blob.size(), args.positional[1].c_str());
  plugin->close();
  plugin.reset();
  module->close();
  return 0;
}

int load(const Words& words) {
  const Args args = parseArgs(words, {}, {});
  expectPositional(args, 2, "BUNDLE FILE");
  const std::vector<uint8_t> blob = readBytes(args.positional[1]);
  auto module = hostkit::Module::open(args.positional[0]);
  auto plugin = hostkit::Plugin::create(module);
  plugin->initialize();
  plugin->setState(blob);
  std::printf("loaded %zu bytes from %s\n", blob.size(), args.positional[1].c_str());
  printParameterTable(*plugin);
  plugin->close();
  plugin.reset();
  module->close();
  return 0;
}

}  // namespace

int runState(const Words& words) {
  if (words.empty()) throw UsageError("state needs \"save\" or \"load\"");
  const Words rest(words.begin() + 1, words.end());
  if (words[0] == "save") return save(rest);
  if (words[0] == "load") return load(rest);
  throw UsageError("state needs \"save\" or \"load\", not \"" + words[0] + "\"");
}

}  // namespace cli
