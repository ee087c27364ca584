// Ctrl-C and SIGTERM as a request to stop: a command that catches them ends the way it ends
// anyway, with its files finished or removed, instead of being killed halfway.
#pragma once

namespace cli {

void CatchInterrupts();
bool Interrupted();

}  // namespace cli
