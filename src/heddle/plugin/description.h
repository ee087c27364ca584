// Who a plug-in is, in every format: the one record each wrapper and generator reads. A
// plug-in defines it as a constant; HEDDLE_EXPORT_PLUGIN refuses, at build time, one whose
// common fields are empty, and the build's describe step refuses one that lacks a field of a
// format it is built for.
#pragma once

#include <span>
#include <string_view>

namespace heddle {

struct Description {
  std::string_view name;
  std::string_view vendor;
  std::string_view url;      // the vendor's web address
  std::string_view email;    // may be empty
  std::string_view version;  // "MAJOR.MINOR.MICRO", from the build: HEDDLE_PLUGIN_VERSION
  std::string_view summary;  // one sentence for a host's plug-in browser
  // Reverse-domain and stable for ever: the CLAP ID, and what the VST 3 class ID derives from.
  std::string_view id;

  struct Vst3 {
    std::string_view subcategories;  // "Fx|Distortion"
  } vst3;
  struct Lv2 {
    std::string_view uri;
    std::string_view ui_uri;        // needed with an editor
    std::string_view plugin_class;  // the lv2: class after lv2:Plugin, "DistortionPlugin"
  } lv2;
  struct Clap {
    std::span<const std::string_view> features;  // "audio-effect", "distortion", ...
  } clap;
};

// The first common field, by its name in the record, that is empty; "" when none is.
constexpr std::string_view MissingCommonField(const Description& d) {
  if (d.name.empty()) return "name";
  if (d.vendor.empty()) return "vendor";
  if (d.url.empty()) return "url";
  if (d.version.empty()) return "version";
  if (d.summary.empty()) return "summary";
  if (d.id.empty()) return "id";
  return "";
}

namespace description_fields {
// Never defined: a constant description that reaches one of these is a build error that names
// the missing field.
void NameIsEmpty();
void VendorIsEmpty();
void UrlIsEmpty();
void VersionIsEmpty();
void SummaryIsEmpty();
void IdIsEmpty();
}  // namespace description_fields

consteval bool HasCommonFields(const Description& d) {
  using namespace description_fields;
  const std::string_view missing = MissingCommonField(d);
  if (missing == "name") NameIsEmpty();
  if (missing == "vendor") VendorIsEmpty();
  if (missing == "url") UrlIsEmpty();
  if (missing == "version") VersionIsEmpty();
  if (missing == "summary") SummaryIsEmpty();
  if (missing == "id") IdIsEmpty();
  return true;
}

}  // namespace heddle
