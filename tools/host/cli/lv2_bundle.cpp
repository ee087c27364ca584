/*
 * Loads one bundle into a lilv world of its own and copies what the host needs into plain structs.
 * The constructor finds the plug-in and sorts its ports by kind; ReadControl fills in the details
 * of each control input. Presets relies on that list, since a preset's values are stored by
 * position in controls_. The plug-in pointer belongs to the world and is valid only as long as the
 * bundle object lives.
 */
#include "cli/lv2_bundle.h"

#include <lv2/core/lv2.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "cli/files.h"
#include "hostkit/host_error.h"

namespace cli {
namespace {

// Frees what lilv hands over.
struct Node {
  LilvNode* node;
  explicit Node(LilvNode* n) : node(n) {}
  ~Node() { lilv_node_free(node); }
  // A copy would free the same node twice.
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  operator const LilvNode*() const { return node; }
};

// The symbols of the units LV2's units extension names, as the VST 3 edition writes them.
std::string UnitSymbol(LilvWorld* world, const LilvNode* unit) {
  static const struct {
    const char* uri;
    const char* symbol;
  } kUnits[] = {{LV2_UNITS__db, "dB"},   {LV2_UNITS__hz, "Hz"},
                {LV2_UNITS__khz, "kHz"}, {LV2_UNITS__pc, "%"},
                {LV2_UNITS__ms, "ms"},   {LV2_UNITS__s, "s"},
                {LV2_UNITS__cent, "ct"}, {LV2_UNITS__semitone12TET, "semi"}};
  // Known units are matched by URI, so units:hz gives "Hz" without the units vocabulary being
  // loaded.
  if (lilv_node_is_uri(unit))
    for (const auto& u : kUnits)
      if (std::string(lilv_node_as_uri(unit)) == u.uri) return u.symbol;
  // Any other unit, such as one the bundle defines itself, is asked for its own symbol; without
  // one the text stays empty.
  const Node symbol_key(lilv_new_uri(world, LV2_UNITS__symbol));
  LilvNode* symbol = lilv_world_get(world, unit, symbol_key, nullptr);
  const std::string text = symbol ? lilv_node_as_string(symbol) : "";
  lilv_node_free(symbol);
  return text;
}

}  // namespace

Lv2Bundle::Lv2Bundle(const std::string& path) : path_(path) {
  if (!std::filesystem::is_regular_file(std::filesystem::path(path) / "manifest.ttl"))
    throw hostkit::HostError("bundle " + path + " has no manifest.ttl");
  // lilv expects a bundle's URI to end in a slash, since relative names in the manifest resolve
  // against it.
  const std::string folder = std::filesystem::absolute(path).string() + "/";
  const Node node(lilv_new_file_uri(world_.get(), nullptr, folder.c_str()));
  lilv_world_load_specifications(world_.get());
  lilv_world_load_plugin_classes(world_.get());
  lilv_world_load_bundle(world_.get(), node);
  const LilvPlugins* all = lilv_world_get_all_plugins(world_.get());
  // Only this folder is loaded, not the installed bundles, so the count is that of the folder.
  if (lilv_plugins_size(all) != 1)
    throw hostkit::HostError("bundle " + path + " describes no single plug-in");
  plugin_ = lilv_plugins_get(all, lilv_plugins_begin(all));
  ReadPorts();
}

std::string Lv2Bundle::Uri() const {
  return lilv_node_as_uri(lilv_plugin_get_uri(plugin_));
}

void Lv2Bundle::ReadPorts() {
  const Node input(lilv_new_uri(world_.get(), LV2_CORE__InputPort));
  const Node control(lilv_new_uri(world_.get(), LV2_CORE__ControlPort));
  const Node audio(lilv_new_uri(world_.get(), LV2_CORE__AudioPort));
  const Node integer(lilv_new_uri(world_.get(), LV2_CORE__integer));
  const uint32_t n = lilv_plugin_get_num_ports(plugin_);
  std::vector<float> min(n), max(n), start(n);
  // One call fills the three arrays, which are indexed by port number like the loop below.
  lilv_plugin_get_port_ranges_float(plugin_, min.data(), max.data(), start.data());
  for (uint32_t i = 0; i < n; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
    const bool in = lilv_port_is_a(plugin_, port, input);
    if (lilv_port_is_a(plugin_, port, audio)) {
      (in ? audio_in_ : audio_out_).push_back(i);
    } else if (lilv_port_is_a(plugin_, port, control) && in) {
      ControlPort c;
      c.index = i;
      c.min = min[i];
      c.max = max[i];
      c.start = start[i];
      c.integer = lilv_port_has_property(plugin_, port, integer);
      ReadControl(port, c);
      controls_.push_back(std::move(c));
    } else {
      monitors_.push_back(i);
    }
  }
  // Code that runs the plug-in takes the first two entries of each list without checking, so mono
  // or multichannel layouts stop here.
  if (audio_in_.size() != 2 || audio_out_.size() != 2)
    throw hostkit::HostError("the plug-in has no stereo input and output");
}

void Lv2Bundle::ReadControl(const LilvPort* port, ControlPort& c) {
  LilvWorld* w = world_.get();
  // The symbol belongs to the plug-in and is not freed, while the name is handed over and needs a
  // Node.
  c.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin_, port));
  const Node name(lilv_port_get_name(plugin_, port));
  c.name = name.node ? lilv_node_as_string(name) : c.symbol;
  const Node log(lilv_new_uri(w, LV2_PORT_PROPS__logarithmic));
  const Node enumeration(lilv_new_uri(w, LV2_CORE__enumeration));
  // A logarithmic scale divides by the minimum and takes a logarithm, so a range starting at 0 or
  // below is treated as linear.
  c.logarithmic = lilv_port_has_property(plugin_, port, log) && c.min > 0;
  c.enumeration = lilv_port_has_property(plugin_, port, enumeration);
  const Node unit_key(lilv_new_uri(w, LV2_UNITS__unit));
  if (LilvNodes* units = lilv_port_get_value(plugin_, port, unit_key)) {
    if (lilv_nodes_size(units) > 0) c.units = UnitSymbol(w, lilv_nodes_get_first(units));
    lilv_nodes_free(units);
  }
  if (LilvScalePoints* points = lilv_port_get_scale_points(plugin_, port)) {
    LILV_FOREACH(scale_points, i, points) {
      const LilvScalePoint* p = lilv_scale_points_get(points, i);
      c.scale_points.push_back({lilv_node_as_string(lilv_scale_point_get_label(p)),
                                lilv_node_as_float(lilv_scale_point_get_value(p))});
    }
    lilv_scale_points_free(points);
    // Turtle gives scale points no order, so they are sorted by value.
    std::sort(c.scale_points.begin(), c.scale_points.end(),
              [](const ScalePoint& a, const ScalePoint& b) { return a.value < b.value; });
  }
}

std::vector<Preset> Lv2Bundle::Presets() const {
  LilvWorld* w = world_.get();
  const Node preset_class(lilv_new_uri(w, LV2_PRESETS__Preset));
  const Node label_key(lilv_new_uri(w, LILV_NS_RDFS "label"));
  LilvNodes* related = lilv_plugin_get_related(plugin_, preset_class);
  std::vector<Preset> presets;
  LILV_FOREACH(nodes, i, related) {
    const LilvNode* uri = lilv_nodes_get(related, i);
    // Pulls in the files the manifest refers to for this preset; the port values usually stand
    // there and not in the manifest.
    lilv_world_load_resource(w, uri);
    LilvState* state = lilv_state_new_from_world(w, urids_.Interface(), uri);
    // A preset lilv cannot turn into a state is left out of the list.
    if (!state) continue;
    // Every value starts as NaN, and the callback below overwrites those of the ports the preset
    // names.
    Preset p{lilv_node_as_uri(uri), lilv_state_get_label(state) ? lilv_state_get_label(state) : "",
             std::vector<float>(controls_.size(), std::numeric_limits<float>::quiet_NaN())};
    // lilv's callback is a plain function with one user pointer, so it cannot capture; this
    // bundles the two things it needs.
    struct Target {
      const std::vector<ControlPort>& controls;
      std::vector<float>& values;
    } target{controls_, p.values};
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
          auto& t = *static_cast<Target*>(user);
          // Ports are matched by symbol. A value that is not the size of a float, such as an
          // 8-byte double, leaves the NaN in place.
          for (size_t k = 0; k < t.controls.size(); ++k)
            if (size == sizeof(float) && t.controls[k].symbol == symbol)
              t.values[k] = *static_cast<const float*>(value);
        },
        &target);
    lilv_state_free(state);
    presets.push_back(std::move(p));
  }
  lilv_nodes_free(related);
  const std::string manifest = ReadText((std::filesystem::path(path_) / "manifest.ttl").string());
  // A preset's place is where its URI first occurs in the manifest's text; the angle brackets keep
  // urn:x:a from matching inside urn:x:ab. A URI not written out in full is not found and gives
  // the largest position, so it sorts last, and the stable sort keeps such presets in lilv's
  // order.
  const auto place = [&](const Preset& p) { return manifest.find("<" + p.uri + ">"); };
  std::stable_sort(presets.begin(), presets.end(),
                   [&](const Preset& a, const Preset& b) { return place(a) < place(b); });
  return presets;
}

bool IsLv2Bundle(const std::string& path) {
  std::filesystem::path folder(path);
  // "Name.lv2/" has an empty file name, so the trailing slash is dropped first. Only the name is
  // looked at, not the disk.
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.extension() == ".lv2";
}

}  // namespace cli
