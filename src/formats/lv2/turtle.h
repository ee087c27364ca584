// The Turtle files of a plug-in's LV2 bundle, written from what the plug-in registers: the
// manifest, the plug-in with its ports, its editor and its factory programs as presets.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lv2/ports.h"
#include "heddle/plugin/info.h"

namespace lv2::wrapper {

// What the parameters themselves do not say about a control input.
struct ControlHints {
  // Labels of the plain values 0, 1, ...: an integer port that enumerates them.
  std::span<const std::string_view> options;
  bool logarithmic = false;
};

struct Preset {
  std::string name;
  std::vector<double> plain;  // one value per control input, in port order
};

struct Description {
  std::string uri;
  std::string ui_uri;                                                 // empty without an editor
  std::string binary, ui_binary, plugin_file, ui_file, presets_file;  // names in the bundle
  std::string lv2_class;                                              // e.g. "DistortionPlugin"
  heddle::Info info;
  std::string vendor_url;
  std::vector<Port> ports;
  std::span<const Monitor> monitors;
  std::function<ControlHints(const heddle::param::Parameter&)> hints;
  std::vector<Preset> presets;
};

std::string ManifestTurtle(const Description& d);
std::string PluginTurtle(const Description& d);
std::string UiTurtle(const Description& d);
std::string PresetsTurtle(const Description& d);

// A Turtle decimal that reads back as exactly this float32 value.
std::string Decimal(float value);
// A Turtle string literal.
std::string Quoted(std::string_view text);

}  // namespace lv2::wrapper
