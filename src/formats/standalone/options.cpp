/*
 * Parses the command line into Options and writes the help text. ParseOptions tries each word as a
 * flag first, then looks it up in a table that pairs an option's name with the function storing
 * its value; the first error ends the parse. Numbers are checked here as far as possible without
 * the plug-in, while --set and --cc are kept as text because their parameter names need an
 * instance.
 */
#include "formats/standalone/options.h"

#include <charconv>
#include <cstdlib>

namespace standalone {

namespace {

using heddle::Errorf;

// The options that take a value, and where each value goes.
struct ValueOption {
  std::string_view name;
  heddle::Error (*store)(Options&, const std::string&);
};

heddle::Error StoreScale(Options& o, const std::string& v) {
  char* end = nullptr;
  const double s = std::strtod(v.c_str(), &end);
  // strtod stops at the first character it cannot use, so "2x" leaves end at the x and is refused.
  // The range test is negated so that "nan", for which both comparisons are false, fails too.
  if (v.empty() || *end != '\0' || !(s >= kMinScale && s <= kMaxScale))
    return Errorf("--scale takes a number from %g to %g, not %q", kMinScale, kMaxScale, v);
  o.scale = s;
  return {};
}

heddle::Error StoreProgram(Options& o, const std::string& v) {
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // "12a" stops short of the end, a number too large for int sets ec, and "-1" parses but is
  // negative. The upper limit depends on the plug-in and is checked in ProgramValue.
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < 0)
    return Errorf("--program takes a program number (0, 1, ...), not %q", v);
  o.program = n;
  return {};
}

// The lambdas use the comma operator to store and then return an empty Error, as these options
// take any text here. Given again, --name and --state replace the earlier value, while --input,
// --output, --set and --cc add to a list in order.
constexpr ValueOption kValueOptions[] = {
    {"--name",
     [](Options& o, const std::string& v) { return (o.client_name = v, heddle::Error()); }},
    {"--input",
     [](Options& o, const std::string& v) { return (o.inputs.push_back(v), heddle::Error()); }},
    {"--output",
     [](Options& o, const std::string& v) { return (o.outputs.push_back(v), heddle::Error()); }},
    {"--scale", StoreScale},
    {"--state",
     [](Options& o, const std::string& v) { return (o.state_file = v, heddle::Error()); }},
    {"--program", StoreProgram},
    {"--set",
     [](Options& o, const std::string& v) { return (o.sets.push_back(v), heddle::Error()); }},
    {"--cc", [](Options& o,
                const std::string& v) { return (o.controllers.push_back(v), heddle::Error()); }},
};

// True means the word was a flag. Each assignment yields the value stored, so the one that stores
// false, for --no-gui, is negated.
bool StoreFlag(Options& o, std::string_view word) {
  if (word == "--mono-input") return o.mono_input = true;
  if (word == "--connect") return o.connect = true;
  if (word == "--no-gui") return !(o.gui = false);
  if (word == "--help" || word == "-h") return o.help = true;
  if (word == "--version") return o.version = true;
  return false;
}

}  // namespace

heddle::Result<Options> ParseOptions(std::span<const char* const> args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    if (StoreFlag(o, word)) continue;
    // --name=NAME as well as --name NAME.
    std::optional<std::string> inline_value;
    // The split is at the first equals sign, so "--set=gain=0.5" gives the option "--set" and the
    // value "gain=0.5". Flags were matched as whole words above, so "--connect=1" ends as an
    // unknown option.
    if (const size_t eq = word.find('='); word.starts_with("--") && eq != std::string_view::npos) {
      inline_value = std::string(word.substr(eq + 1));
      word = word.substr(0, eq);
    }
    const ValueOption* option = nullptr;
    for (const ValueOption& v : kValueOptions)
      if (v.name == word) option = &v;
    if (!option) return Errorf("unknown option %q; --help lists the options", std::string(args[i]));
    // An inline value may be empty: "--name=" stores an empty string and does not take the next
    // word.
    if (!inline_value && i + 1 == args.size()) return Errorf("%s needs a value", std::string(word));
    // The next word is taken whatever it looks like, so "--name --connect" names the client
    // "--connect". Stepping i here keeps the loop from reading the value as an option.
    if (heddle::Error err = option->store(o, inline_value ? *inline_value : std::string(args[++i])))
      return err;
  }
  return o;
}

std::string HelpText(std::string_view program, std::string_view title) {
  // Copied to strings because operator+ does not join a string and a string_view.
  const std::string p(program), t(title);
  // The scale range is written out in this text, so it has to be changed together with kMinScale
  // and kMaxScale.
  return "Usage: " + p + " [OPTION]...\n" + "Plays " + t +
         " as a JACK client, with its editor in a window of its own.\n"
         "\n"
         "  --name NAME       the JACK client's name (default: " +
         p +
         ")\n"
         "  --mono-input      one input port, in, played into both channels\n"
         "  --connect         connect the first physical capture ports to the inputs and\n"
         "                    the outputs to the first two physical playback ports\n"
         "  --input PORT      connect PORT to the inputs: the first to in_l, the second to\n"
         "                    in_r; one alone goes to every input (repeatable)\n"
         "  --output PORT     connect the outputs to PORT: out_l to the first, out_r to the\n"
         "                    second; one alone takes both (repeatable)\n"
         "  --no-gui          run without a window\n"
         "  --scale S         the window's scale, 0.5 to 8 (default: the screen's)\n"
         "  --state FILE      start from the state in FILE instead of the last one\n"
         "  --program N       start with factory program N\n"
         "  --set NAME=VALUE  start with a parameter, by name or ID, at a value or its\n"
         "                    text (repeatable)\n"
         "  --cc N=PARAM      MIDI controller N moves PARAM over its whole range (repeatable)\n"
         "  --version         print the name and version\n"
         "  --help            print this help\n"
         "\n"
         "MIDI on midi_in: Program Change selects a factory program; controllers as --cc says.\n"
         "Ctrl-C, SIGTERM or closing the window quits. The settings are saved at quit in\n"
         "$XDG_STATE_HOME/" +
         p + "/last.state (~/.local/state/" + p +
         "/ by default) and\n"
         "loaded at the next start.\n";
}

}  // namespace standalone
