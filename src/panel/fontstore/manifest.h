// The manifest of font files kept outside the source tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"

namespace panel::fontstore {

struct Entry {
  std::string sh_a256;  // 64 hex digits
  std::int64_t size = 0;
  std::string store;   // path under the font store directory
  std::string staged;  // path where the file is staged
  friend bool operator==(const Entry&, const Entry&) = default;
};

// One entry per line of four fields; blank lines and lines starting with '#' are skipped.
// Returns the first error met and no entries.
heddle::Result<std::vector<Entry>> ParseManifest(std::string_view text);

// The embedded manifest, parsed on the first call; a parse error throws std::runtime_error.
const std::vector<Entry>& Manifest();

// The embedded manifest's text.
extern const std::string_view kManifestText;

}  // namespace panel::fontstore
