// Whole-file reads and writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cli {

std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace cli
