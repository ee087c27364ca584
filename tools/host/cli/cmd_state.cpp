// state save / state load: the component state blob as a file.
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/loaded_plugin.h"
#include "cli/param_values.h"
#include "cli/report.h"

namespace cli {
namespace {

// Values are set through the controller, as a DAW does for edits while it is stopped.
int Save(const Words& words) {
  const Args args = ParseArgs(words, {"--set"}, {"--normalized"});
  ExpectPositional(args, 2, "BUNDLE FILE");
  OutputFile out(args.positional[1]);
  LoadedPlugin loaded(args.positional[0]);
  hostkit::Plugin& plugin = loaded.Instance();
  if (!args.sets.empty()) {
    const auto params = plugin.Parameters();
    ApplyToController(plugin,
                      ResolveSettings(plugin, params, args.sets, args.Flag("--normalized")));
  }
  const std::vector<uint8_t> blob = plugin.GetState();
  out.Write(blob);
  out.Commit();
  std::printf("saved %zu bytes to %s\n", blob.size(), out.Path().c_str());
  loaded.Close();
  return 0;
}

int Load(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 2, "BUNDLE FILE");
  const std::vector<uint8_t> blob = ReadBytes(args.positional[1]);
  LoadedPlugin loaded(args.positional[0]);
  loaded.LoadState(args.positional[1], blob);
  std::printf("loaded %zu bytes from %s\n", blob.size(), args.positional[1].c_str());
  PrintParameterTable(loaded.Instance());
  loaded.Close();
  return 0;
}

}  // namespace

int RunState(const Words& words) {
  if (words.empty()) throw UsageError("state needs \"save\" or \"load\"");
  const Words rest(words.begin() + 1, words.end());
  if (words[0] == "save") return Save(rest);
  if (words[0] == "load") return Load(rest);
  throw UsageError("state needs \"save\" or \"load\", not \"" + words[0] + "\"");
}

}  // namespace cli
