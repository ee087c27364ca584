// info, params and programs: what the bundle serves.
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/edition.h"
#include "cli/report.h"

namespace cli {

int RunInfo(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 1, "BUNDLE");
  // Only the path's extension is looked at to choose the format, so no instance is created here
  // and none has to be closed.
  FormatOf(args.positional[0]).print_info(args.positional[0]);
  return 0;
}

int RunParams(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 1, "BUNDLE");
  const auto edition = OpenEdition(args.positional[0]);
  PrintParameterTable(*edition);
  // Close can throw for references left behind, so it is called explicitly before the success
  // status is returned.
  edition->Close();
  return 0;
}

int RunPrograms(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 1, "BUNDLE");
  const auto edition = OpenEdition(args.positional[0]);
  edition->PrintPrograms();
  edition->Close();
  return 0;
}

}  // namespace cli
