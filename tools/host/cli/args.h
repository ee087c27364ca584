// Command-line options of one subcommand.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A malformed command line; main prints the usage after it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Args {
  std::vector<std::string> positional;
  std::vector<std::string> sets;  // every --set, in order
  std::map<std::string, std::string> options;
  std::set<std::string> flags;

  bool Flag(const std::string& name) const { return flags.count(name) != 0; }
  std::optional<std::string> Option(const std::string& name) const;
  double Number(const std::string& name, double fallback) const;
  long Integer(const std::string& name, long fallback, long min, long max) const;
};

// Options take their value as the next word or after '='; --set may repeat.
Args ParseArgs(const std::vector<std::string>& words,
               std::initializer_list<std::string_view> value_options,
               std::initializer_list<std::string_view> flag_options);

// Throws UsageError unless exactly `count` positional arguments were given.
void ExpectPositional(const Args& args, size_t count, const char* what);

}  // namespace cli
