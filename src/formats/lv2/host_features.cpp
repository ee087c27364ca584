/*
 * Searches the host's feature array for the URID map and then for the log, which is taken up only
 * once the error type has a non-zero URID; without a usable log, error lines go to stderr.
 */
#include "formats/lv2/host_features.h"

#include <cstdio>
#include <cstring>

namespace lv2::wrapper {

const void* FindFeature(const LV2_Feature* const* features, const char* uri) {
  // The array ends at a null entry; an entry without a URI is passed over.
  for (; features && *features; ++features)
    if ((*features)->URI && std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
  return nullptr;
}

HostFeatures::HostFeatures(const LV2_Feature* const* features)
    : map_(static_cast<const LV2_URID_Map*>(FindFeature(features, LV2_URID__map))) {
  error_ = Map(LV2_LOG__Error);
  // A log entry needs its type's URID.
  if (error_) log_ = static_cast<const LV2_Log_Log*>(FindFeature(features, LV2_LOG__log));
}

LV2_URID HostFeatures::Map(const char* uri) const {
  return map_ && map_->map ? map_->map(map_->handle, uri) : 0;
}

void HostFeatures::LogError(const std::string& line) const {
  if (log_ && log_->printf) {
    log_->printf(log_->handle, error_, "heddle: %s\n", line.c_str());
    return;
  }
  std::fprintf(stderr, "heddle: %s\n", line.c_str());
}

}  // namespace lv2::wrapper
