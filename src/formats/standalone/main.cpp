/*
 * Hands the arguments after the program's name to standalone::Run.
 */
#include "formats/standalone/app.h"

int main(int argc, char** argv) {
  return standalone::Run({argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)});
}
