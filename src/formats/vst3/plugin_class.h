// The one class a VST 3 library serves: the exported plug-in under the class ID derived from
// its identifier.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "heddle/plugin/export.h"

namespace vst3::wrapper {

using ClassId = std::array<uint8_t, 16>;

// MD5 of the identifier's bytes, with the version and variant bits of a name-based UUID, so
// one identifier gives one class ID in every build.
ClassId DeriveClassId(std::string_view id);

struct ServedClass {
  const heddle::PluginClass& plugin;
  ClassId id;
};
const ServedClass& Served();

// The first field of the description that a VST 3 host needs and is empty, by its name in
// the record; "" when none is.
std::string_view MissingField(const heddle::Description& d);

}  // namespace vst3::wrapper
