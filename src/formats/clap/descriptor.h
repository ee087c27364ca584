// The plug-in as a CLAP host lists it: one descriptor made from the exported description,
// whose strings live until the library is unloaded.
#pragma once

#include <string_view>

#include "formats/clap/abi.h"
#include "heddle/plugin/description.h"

namespace clap::wrapper {

const clap_plugin_descriptor& Descriptor();

// The first field of the description that a CLAP host needs and is empty, by its name in the
// record; "" when none is.
std::string_view MissingField(const heddle::Description& d);

}  // namespace clap::wrapper
