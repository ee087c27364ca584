// Who the plug-in is to a host: the same plain data for every format's registration and for
// build-time generators.
#pragma once

#include <string_view>

#include "tarnel/project.h"

namespace tarnel {

struct Identity {
  std::string_view name;
  std::string_view vendor;
  std::string_view url;               // the vendor's web address
  std::string_view email;             // none is given
  std::string_view class_identifier;  // reverse-domain; the class ID derives from it
  std::string_view version;
  std::string_view category;    // effect, distortion
  std::string_view plugin_uri;  // the LV2 edition's plug-in
  std::string_view ui_uri;      // and its editor
};

inline constexpr Identity kIdentity = {
    .name = kProjectName,
    .vendor = "Quellmark",
    .url = "https://quellmark.audio",
    .email = "",
    .class_identifier = "audio.quellmark.tarnel",
    .version = kProjectVersion,
    .category = "Fx|Distortion",
    .plugin_uri = "https://quellmark.audio/plugins/tarnel",
    .ui_uri = "https://quellmark.audio/plugins/tarnel#ui",
};

}  // namespace tarnel
