// state save / state load: the plug-in's state as a file.
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/edition.h"
#include "cli/files.h"
#include "cli/param_values.h"
#include "cli/report.h"

namespace cli {
namespace {

// Values are set as a DAW sets edits while it is stopped.
int Save(const Words& words) {
  const Args args = ParseArgs(words, {"--set"}, {"--normalized"});
  ExpectPositional(args, 2, "BUNDLE FILE");
  // The target is checked before OutputFile is made for it. The list of read files is empty
  // because save reads only the bundle.
  RefuseOverwriting(args.positional[1], {}, args.positional[0]);
  OutputFile out(args.positional[1]);
  const auto plugin = OpenEdition(args.positional[0]);
  // Without --set the parameter list is never fetched, and the blob is the state of the instance
  // as it was opened.
  if (!args.sets.empty()) {
    const auto params = plugin->Parameters();
    ApplyToController(*plugin,
                      ResolveSettings(*plugin, params, args.sets, args.Flag("--normalized")));
  }
  const std::vector<uint8_t> blob = plugin->SaveState();
  out.Write(blob);
  out.Commit();
  std::printf("saved %zu bytes to %s\n", blob.size(), out.Path().c_str());
  plugin->Close();
  return 0;
}

int Load(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 2, "BUNDLE FILE");
  // The file is read before the bundle is opened, so an unreadable file ends the command without
  // loading the plug-in.
  const std::vector<uint8_t> blob = ReadBytes(args.positional[1]);
  const auto plugin = OpenEdition(args.positional[0]);
  plugin->LoadState(args.positional[1], blob);
  std::printf("loaded %zu bytes from %s\n", blob.size(), args.positional[1].c_str());
  // Printed from the same instance after LoadState, so the table shows the values the loaded state
  // led to.
  PrintParameterTable(*plugin);
  plugin->Close();
  return 0;
}

}  // namespace

int RunState(const Words& words) {
  if (words.empty()) throw UsageError("state needs \"save\" or \"load\"");
  // The empty check has to come first, since begin() + 1 is invalid on an empty vector.
  const Words rest(words.begin() + 1, words.end());
  if (words[0] == "save") return Save(rest);
  if (words[0] == "load") return Load(rest);
  throw UsageError("state needs \"save\" or \"load\", not \"" + words[0] + "\"");
}

}  // namespace cli
