/*
 * Keeps the list of registered bundle formats and picks one by a path's extension, which is how
 * OpenEdition reaches the right implementation.
 */
#include "cli/edition.h"

#include <filesystem>

#include "hostkit/host_error.h"

namespace cli {
namespace {

// A function-local static is built on first use, so formats can register during start-up whatever
// the initialisation order of the files.
std::vector<EditionFormat>& Formats() {
  static std::vector<EditionFormat> formats;
  return formats;
}

}  // namespace

bool RegisterEditionFormat(const EditionFormat& format) {
  Formats().push_back(format);
  return true;
}

const EditionFormat& FormatOf(const std::string& bundle) {
  std::filesystem::path path(bundle);
  // "X.vst3/" has an empty filename; its parent path is "X.vst3", whose extension can match.
  if (!path.has_filename()) path = path.parent_path();
  for (const EditionFormat& f : Formats())
    if (path.extension() == f.extension) return f;
  std::string known;
  for (const EditionFormat& f : Formats())
    known += (known.empty() ? "" : ", ") + std::string(f.name) + " (" + f.extension + ")";
  throw hostkit::HostError(bundle + ": not a plug-in bundle; tarnel-host loads " + known);
}

std::unique_ptr<Edition> OpenEdition(const std::string& bundle) {
  return FormatOf(bundle).open(bundle);
}

}  // namespace cli
