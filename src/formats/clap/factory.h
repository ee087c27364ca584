// What the entry's get_factory serves: the plug-in factory and the preset-discovery factory.
#pragma once

namespace clap::wrapper {

// The factory for `id`, null for one this library does not serve.
const void* Factory(const char* id);

// The entry's init: false, after a line on stderr saying why, for a plug-in whose description
// lacks what a CLAP host needs.
bool InitEntry();

}  // namespace clap::wrapper
