// An LV2 bundle's Turtle files, written from what a fresh instance of the plug-in declares: its
// ports, and its factory programs as presets.
#pragma once

#include <string>

#include "formats/lv2/turtle.h"
#include "heddle/core/error.h"
#include "heddle/plugin/export.h"

namespace lv2::wrapper {

// The manifest, the plug-in's file, the editor's and the presets, into dir. binary and
// ui_binary are the libraries' file names in the bundle; no ui_binary, no editor.
heddle::Error WriteBundle(const heddle::PluginClass& plugin, const std::string& dir,
                          std::string binary, std::string ui_binary);

}  // namespace lv2::wrapper
