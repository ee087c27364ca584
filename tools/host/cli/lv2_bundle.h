// An LV2 bundle as lilv reads it: its one plug-in, the ports by kind, the presets, and the
// host's URID map its instances share.
#pragma once

#include <lilv/lilv.h>

#include <memory>
#include <string>
#include <vector>

#include "hostkit/lv2_features.h"

namespace cli {

struct ScalePoint {
  std::string label;
  float value;
};

struct ControlPort {
  uint32_t index = 0;
  float min = 0, max = 0, start = 0;
  bool integer = false;
  std::string symbol, name, units;
  bool logarithmic = false, enumeration = false;
  std::vector<ScalePoint> scale_points;
};

// A preset's control values, in port order; NaN for a port it leaves alone.
struct Preset {
  std::string uri, label;
  std::vector<float> values;
};

class Lv2Bundle {
 public:
  // Throws HostError for a folder without manifest.ttl or without exactly one plug-in.
  explicit Lv2Bundle(const std::string& path);
  Lv2Bundle(const Lv2Bundle&) = delete;
  Lv2Bundle& operator=(const Lv2Bundle&) = delete;

  LilvWorld* World() const { return world_.get(); }
  const LilvPlugin* Plugin() const { return plugin_; }
  const std::string& Path() const { return path_; }
  std::string Uri() const;
  const std::vector<ControlPort>& Controls() const { return controls_; }
  const std::vector<uint32_t>& Monitors() const { return monitors_; }
  const std::vector<uint32_t>& AudioIns() const { return audio_in_; }
  const std::vector<uint32_t>& AudioOuts() const { return audio_out_; }
  hostkit::lv2::UridMap& Urids() const { return urids_; }
  // In the order the bundle's manifest names them, which is the order of the plug-in's
  // factory programs.
  std::vector<Preset> Presets() const;

 private:
  void ReadPorts();
  void ReadControl(const LilvPort* port, ControlPort& c);

  std::string path_;
  std::unique_ptr<LilvWorld, decltype(&lilv_world_free)> world_{lilv_world_new(), lilv_world_free};
  const LilvPlugin* plugin_ = nullptr;
  std::vector<ControlPort> controls_;
  std::vector<uint32_t> monitors_, audio_in_, audio_out_;
  mutable hostkit::lv2::UridMap urids_;
};

// True for a path that names an LV2 bundle (a folder ending in .lv2).
bool IsLv2Bundle(const std::string& path);

}  // namespace cli
