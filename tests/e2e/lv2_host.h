// A small LV2 host for the tests: the bundle's libraries opened with dlopen, hostkit's URID map,
// log and property store, and one plug-in instance with its ports as plain arrays, its state as
// a property list.
#pragma once

#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hostkit/lv2_features.h"

namespace lv2test {

inline constexpr const char* kPluginUri = "https://quellmark.audio/plugins/tarnel";
inline constexpr const char* kUiUri = "https://quellmark.audio/plugins/tarnel#ui";
inline constexpr const char* kStateKey = "https://quellmark.audio/plugins/tarnel#state";
inline constexpr uint32_t kControls = 8, kTrimFlagsPort = 8, kRatePort = 9, kFirstAudioPort = 10;

inline std::string BundlePath(const char* file) {
  return std::string(TARNEL_LV2_BUNDLE) + "/" + file;
}

// A library of the bundle, opened once for the whole test program.
inline void* Library(const char* file) {
  static std::map<std::string, void*> opened;
  void*& handle = opened[file];
  if (!handle) handle = dlopen(BundlePath(file).c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle;
}

inline const LV2_Descriptor* Descriptor(uint32_t index = 0) {
  auto entry =
      reinterpret_cast<LV2_Descriptor_Function>(dlsym(Library("Tarnel.so"), "lv2_descriptor"));
  return entry ? entry(index) : nullptr;
}

using hostkit::lv2::Log;
using hostkit::lv2::Properties;
using hostkit::lv2::Property;
using hostkit::lv2::UridMap;

// One instance with every port connected to arrays of this object.
class Instance {
 public:
  // With the given features, which the class ends with null. Runs hold at most kFrames.
  static constexpr uint32_t kFrames = 16384;
  Instance(double rate, std::vector<LV2_Feature*> features) : features_(std::move(features)) {
    features_.push_back(nullptr);
    d_ = Descriptor();
    if (!d_) return;
    handle_ = d_->instantiate(d_, rate, TARNEL_LV2_BUNDLE "/", features_.data());
    if (!handle_) return;
    for (uint32_t i = 0; i < kControls; ++i) d_->connect_port(handle_, i, &controls[i]);
    d_->connect_port(handle_, kTrimFlagsPort, &monitors[0]);
    d_->connect_port(handle_, kRatePort, &monitors[1]);
    float* audio[4] = {in_l.data(), in_r.data(), out_l.data(), out_r.data()};
    for (uint32_t i = 0; i < 4; ++i) d_->connect_port(handle_, kFirstAudioPort + i, audio[i]);
  }
  ~Instance() {
    if (!handle_) return;
    if (active_) d_->deactivate(handle_);
    d_->cleanup(handle_);
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  explicit operator bool() const { return handle_ != nullptr; }
  LV2_Handle Handle() const { return handle_; }
  const LV2_Descriptor& Desc() const { return *d_; }
  void Activate() {
    d_->activate(handle_);
    active_ = true;
  }
  void Connect(uint32_t port, void* data) { d_->connect_port(handle_, port, data); }
  void Run(uint32_t frames) { d_->run(handle_, frames); }

  const LV2_State_Interface* State() const {
    return static_cast<const LV2_State_Interface*>(d_->extension_data(LV2_STATE__interface));
  }
  LV2_State_Status Save(Properties& out) const {
    return State()->save(handle_, hostkit::lv2::StoreProperty, &out,
                         LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
  }
  LV2_State_Status Restore(Properties& in) const {
    return State()->restore(handle_, hostkit::lv2::RetrieveProperty, &in, 0, nullptr);
  }

  // The plug-in's defaults.
  std::array<float, kControls> controls = {0, 0, 0, 0, 0, 100, 0, -75};
  std::array<float, 2> monitors = {-1, -1};
  std::vector<float> in_l = std::vector<float>(kFrames), in_r = in_l, out_l = in_l, out_r = in_l;

 private:
  std::vector<LV2_Feature*> features_;
  const LV2_Descriptor* d_ = nullptr;
  LV2_Handle handle_ = nullptr;
  bool active_ = false;
};

}  // namespace lv2test
