// The program's command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"

namespace standalone {

// The editor kit's range of content scales.
inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 8;

struct Options {
  std::string client_name;  // empty: the program's name
  bool mono_input = false;
  bool connect = false;
  std::vector<std::string> inputs, outputs;  // ports to connect, in order
  bool gui = true;
  std::optional<double> scale;
  std::optional<std::string> state_file;
  std::optional<int> program;
  std::vector<std::string> sets;         // NAME=VALUE
  std::vector<std::string> controllers;  // N=PARAM
  bool help = false;
  bool version = false;
};

// args without the program's own name. The error says what is wrong in the user's words.
heddle::Result<Options> ParseOptions(std::span<const char* const> args);

// What --help prints; program is the command's name, title the plug-in's.
std::string HelpText(std::string_view program, std::string_view title);

}  // namespace standalone
