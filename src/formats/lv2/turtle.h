// The Turtle files of a plug-in's LV2 bundle, written from what the plug-in registers: the
// manifest, the plug-in with its ports, its editor and its factory programs as presets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/lv2/ports.h"
#include "heddle/plugin/description.h"

namespace lv2::wrapper {

struct Preset {
  std::string name;
  std::vector<double> plain;  // one value per control input, in port order
};

struct Bundle {
  const heddle::Description& plugin;
  std::string binary, ui_binary;  // names in the bundle; no UI binary without an editor
  std::string plugin_file, ui_file, presets_file;
  std::vector<Port> ports;
  std::vector<Preset> presets;
};

std::string ManifestTurtle(const Bundle& b);
std::string PluginTurtle(const Bundle& b);
std::string UiTurtle(const Bundle& b);
std::string PresetsTurtle(const Bundle& b);

// A Turtle decimal that reads back as exactly this float32 value.
std::string Decimal(float value);
// A Turtle string literal.
std::string Quoted(std::string_view text);

}  // namespace lv2::wrapper
