/*
 * Splits a subcommand's words into positional arguments, flags and option values, and reads values
 * back as checked numbers. ParseArgs fills an Args using the two lists of names its caller
 * accepts; Number and Integer then look their text up through Option. Input that doesn't fit ends
 * in a UsageError.
 */
#include "cli/args.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace cli {

std::optional<std::string> Args::Option(const std::string& name) const {
  auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

double Args::Number(const std::string& name, double fallback) const {
  const auto text = Option(name);
  // The fallback skips the check below, so RunEditor can pass 0 for "no limit" although a typed 0
  // is refused.
  if (!text) return fallback;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text->c_str(), &end);
  if (text->empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v <= 0)
    throw UsageError(name + " needs a positive number, not \"" + *text + "\"");
  return v;
}

long Args::Integer(const std::string& name, long fallback, long min, long max) const {
  const auto text = Option(name);
  if (!text) return fallback;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text->c_str(), &end, 10);
  // Empty text leaves end on the terminator, so it needs its own test; *end catches a tail, as in
  // "12x", and errno catches overflow.
  if (text->empty() || *end != '\0' || errno != 0 || v < min || v > max)
    throw UsageError(name + " needs a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + *text + "\"");
  return v;
}

Args ParseArgs(const std::vector<std::string>& words,
               std::initializer_list<std::string_view> value_options,
               std::initializer_list<std::string_view> flag_options) {
  const auto among = [](std::initializer_list<std::string_view> list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  Args args;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // "-5" is positional, but a bare "--" goes on as an option name.
    if (w.size() < 2 || w.compare(0, 2, "--") != 0) {
      args.positional.push_back(w);
      continue;
    }
    std::string name = w;
    std::optional<std::string> value;
    // Only the first '=' splits: "--set=a=3" gives "--set" and "a=3".
    if (const size_t eq = w.find('='); eq != std::string::npos) {
      name = w.substr(0, eq);
      value = w.substr(eq + 1);
    }
    if (among(flag_options, name)) {
      if (value) throw UsageError(name + " takes no value");
      args.flags.insert(name);
    } else if (among(value_options, name)) {
      if (!value) {
        if (i + 1 >= words.size()) throw UsageError(name + " needs a value");
        // The next word is taken even if it starts with "--".
        value = words[++i];
      }
      if (name == "--set")
        args.sets.push_back(*value);
      else
        args.options[name] = *value;
    } else {
      throw UsageError("unknown option " + name);
    }
  }
  return args;
}

void ExpectPositional(const Args& args, size_t count, const char* what) {
  if (args.positional.size() != count)
    throw UsageError(std::string("expected ") + what + ", got " +
                     std::to_string(args.positional.size()) + " argument(s)");
}

}  // namespace cli
