// State files: where the program keeps the last state, and reading and writing them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"

namespace standalone {

// $XDG_STATE_HOME/<program>/last.state, ~/.local/state/<program>/last.state without it.
std::filesystem::path LastStatePath(std::string_view program);

// Nothing when the file does not exist.
heddle::Result<std::optional<std::vector<uint8_t>>> ReadStateFile(
    const std::filesystem::path& path);

// Written beside the file and renamed over it, so that a crash leaves the old file or the new
// one, never half of one. Makes the folder when it is missing.
heddle::Error WriteStateFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace standalone
