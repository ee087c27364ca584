// What a host passes in its feature arrays: lookup by URI, URIDs when the host maps them, and
// its log, which falls back to the standard error stream.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

#include <string>

namespace lv2::wrapper {

// The data of the feature named uri, or null; features may be null.
const void* FindFeature(const LV2_Feature* const* features, const char* uri);

class HostFeatures {
 public:
  explicit HostFeatures(const LV2_Feature* const* features);

  // 0 when the host maps no URIDs.
  LV2_URID Map(const char* uri) const;
  // "heddle: " and the line, as an error entry of the host's log or on stderr.
  void LogError(const std::string& line) const;

 private:
  const LV2_URID_Map* map_ = nullptr;
  const LV2_Log_Log* log_ = nullptr;
  LV2_URID error_ = 0;
};

}  // namespace lv2::wrapper
