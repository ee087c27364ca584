// tarnel-host: loads a plug-in (a VST 3 or LV2 bundle, a CLAP file) the way a host does and
// drives it from the command line.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "hostkit/host_error.h"

namespace {

const char* const kUsage =
    "usage:\n"
    "  tarnel-host info BUNDLE\n"
    "  tarnel-host params BUNDLE\n"
    "  tarnel-host programs BUNDLE\n"
    "  tarnel-host render BUNDLE IN.wav OUT.wav [--set NAME_OR_ID=VALUE ...] [--normalized]\n"
    "              [--program N] [--rate R] [--block N] [--automation FILE] [--state FILE] "
    "[--float]\n"
    "              [--allow-truncated]\n"
    "  tarnel-host state save BUNDLE FILE [--set NAME_OR_ID=VALUE ...] [--normalized]\n"
    "  tarnel-host state load BUNDLE FILE\n"
    "  tarnel-host gen-guitar OUT.wav [--seconds S] [--rate R]\n"
    "  tarnel-host stress BUNDLE [--calls N] [--seed S] [--threads] [--output-bound B]\n"
    "  tarnel-host stress BUNDLE --scenario instances|editors|state|sessions|silence|hostile\n"
    "              [--seed S] [--instances N] [--workers N] [--blocks N] [--editors N]\n"
    "              [--cycles N] [--rounds N] [--seconds S]\n"
    "  tarnel-host editor BUNDLE [--state FILE] [--save-state FILE] [--scale S] [--seconds N]\n"
    "  tarnel-host --version\n"
    "  tarnel-host --help\n"
    "BUNDLE is a Name.vst3 or a Name.lv2 bundle or a Name.clap file; editor and most stress\n"
    "scenarios take VST 3.\n";

}  // namespace

// The exit status is 2 with the usage text for a bad command line, 1 when a command ends in
// another standard exception, and otherwise whatever the chosen Run function returns.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  // Holds what follows the command word, so it is empty for a bare "info". The argc check above
  // guards this line too: with argc 1, argv + 2 would lie past argv + argc.
  const cli::Words words(argv + 2, argv + argc);
  try {
    if (command == "info") return cli::RunInfo(words);
    if (command == "params") return cli::RunParams(words);
    if (command == "programs") return cli::RunPrograms(words);
    if (command == "state") return cli::RunState(words);
    if (command == "render") return cli::RunRender(words);
    if (command == "gen-guitar") return cli::RunGenGuitar(words);
    if (command == "stress") return cli::RunStress(words);
    if (command == "editor") return cli::RunEditor(words);
    if (command == "--version") {
      std::printf("tarnel-host %s\n", TARNEL_VERSION);
      return 0;
    }
    // Help that was asked for is a success and goes to stdout, where it can be piped; a missing
    // command sends the same text to stderr with status 2.
    if (command == "help" || command == "--help" || command == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Thrown instead of printed here, so that the message, the usage text and status 2 come from
    // the one handler below.
    throw cli::UsageError("unknown command \"" + command + "\"");
  } catch (const cli::UsageError& e) {
    std::fprintf(stderr, "tarnel-host: %s\n%s", e.what(), kUsage);
    return 2;
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception and the first matching handler wins, so this one
    // has to stay above the general one.
    std::fprintf(stderr, "tarnel-host: not enough memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnel-host: %s\n", e.what());
    return 1;
  }
}
