// The standalone program around the exported plug-in: the command line, the instance and its
// state file, the JACK client, the window, and the main thread's loop until the user quits or
// the server goes away.
#pragma once

#include <span>

namespace standalone {

// args without the program's own name; returns the exit status.
int Run(std::span<const char* const> args);

}  // namespace standalone
