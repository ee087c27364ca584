// What an LV2 host hands a plug-in: a URID map, a log that keeps its error lines, and a
// property store with the store and retrieve callbacks of the state interface. Header-only:
// only lv2-dev's headers.
#pragma once

#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hostkit::lv2 {

// Numbers URIs from 1 in the order they are first asked for, and gives them back; safe from
// any thread, as a host that runs instances on several threads needs.
class UridMap {
 public:
  LV2_URID Map(const char* uri) {
    std::lock_guard lock(mutex_);
    const auto [it, added] = ids_.try_emplace(uri, LV2_URID(ids_.size() + 1));
    if (added) uris_.push_back(it->first.c_str());
    return it->second;
  }
  // Null for a number never handed out.
  const char* Unmap(LV2_URID urid) {
    std::lock_guard lock(mutex_);
    return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1] : nullptr;
  }
  LV2_Feature* Feature() { return &feature_; }
  LV2_Feature* UnmapFeature() { return &unmap_feature_; }
  LV2_URID_Map* Interface() { return &map_; }
  LV2_URID_Unmap* UnmapInterface() { return &unmap_; }

 private:
  static LV2_URID MapFn(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<UridMap*>(handle)->Map(uri);
  }
  static const char* UnmapFn(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    return static_cast<UridMap*>(handle)->Unmap(urid);
  }
  std::mutex mutex_;
  std::map<std::string, LV2_URID> ids_;
  std::vector<const char*> uris_;  // the keys of ids_, by number
  LV2_URID_Map map_{this, MapFn};
  LV2_Feature feature_{LV2_URID__map, &map_};
  LV2_URID_Unmap unmap_{this, UnmapFn};
  LV2_Feature unmap_feature_{LV2_URID__unmap, &unmap_};
};

// Keeps every error line; the others are dropped. Lines may come from any thread, but `errors`
// is read only while the plug-in is not logging.
class Log {
 public:
  explicit Log(UridMap& map) : error_(map.Map(LV2_LOG__Error)) {}
  LV2_Feature* Feature() { return &feature_; }
  size_t ErrorCount() {
    std::lock_guard lock(mutex_);
    return errors.size();
  }
  std::vector<std::string> errors;

 private:
  static int VPrintf(LV2_Log_Handle h, LV2_URID type, const char* fmt, va_list args) {
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, fmt, args);
    auto* self = static_cast<Log*>(h);
    if (type != self->error_) return n;
    std::lock_guard lock(self->mutex_);
    self->errors.emplace_back(line);
    return n;
  }
  static int Printf(LV2_Log_Handle h, LV2_URID type, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int n = VPrintf(h, type, fmt, args);
    va_end(args);
    return n;
  }
  LV2_URID error_;
  std::mutex mutex_;
  LV2_Log_Log log_{this, Printf, VPrintf};
  LV2_Feature feature_{LV2_LOG__log, &log_};
};

// State properties as a host's state store keeps them, one per key.
struct Property {
  uint32_t type = 0;
  std::vector<uint8_t> bytes;
};
using Properties = std::map<uint32_t, Property>;

// The state interface's store function over a Properties handle.
inline LV2_State_Status StoreProperty(LV2_State_Handle h, uint32_t key, const void* value,
                                      size_t size, uint32_t type, uint32_t) {
  const auto* bytes = static_cast<const uint8_t*>(value);
  (*static_cast<Properties*>(h))[key] = {type, {bytes, bytes + size}};
  return LV2_STATE_SUCCESS;
}

// The state interface's retrieve function over a Properties handle.
inline const void* RetrieveProperty(LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type,
                                    uint32_t* flags) {
  const auto& props = *static_cast<const Properties*>(h);
  const auto it = props.find(key);
  if (it == props.end()) return nullptr;
  *size = it->second.bytes.size();
  *type = it->second.type;
  *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
  // A stored property of no bytes is still there: null would say it is missing.
  static const uint8_t kNoBytes = 0;
  return it->second.bytes.empty() ? &kNoBytes : it->second.bytes.data();
}

}  // namespace hostkit::lv2
