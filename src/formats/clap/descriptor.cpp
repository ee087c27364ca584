/*
 * Copies the exported description's texts on the first call to Descriptor and builds one CLAP
 * descriptor that points into those copies; later calls return the same object. MissingField
 * examines a description before it is used, taking the fields common to all formats first.
 */
#include "formats/clap/descriptor.h"

#include <string>
#include <vector>

#include "heddle/plugin/export.h"

namespace clap::wrapper {

namespace {

// Zero-terminated copies of the description's texts.
struct DescriptorTexts {
  explicit DescriptorTexts(const heddle::Description& d)
      : id(d.id),
        name(d.name),
        vendor(d.vendor),
        url(d.url),
        version(d.version),
        summary(d.summary) {
    for (std::string_view f : d.clap.features) features.emplace_back(f);
    // Pointers are taken once the list is full: growing it moves the strings, and a short one may
    // keep its characters inside itself, so an earlier pointer could dangle. Two features give
    // three pointers, the last null, which ends the list for the host.
    for (const std::string& f : features) feature_pointers.push_back(f.c_str());
    feature_pointers.push_back(nullptr);
  }
  std::string id, name, vendor, url, version, summary;
  std::vector<std::string> features;
  std::vector<const char*> feature_pointers;
};

}  // namespace

const clap_plugin_descriptor& Descriptor() {
  static const DescriptorTexts kTexts(heddle::ExportedPlugin().description);
  static const clap_plugin_descriptor kDescriptor = {CLAP_VERSION,
                                                     kTexts.id.c_str(),
                                                     kTexts.name.c_str(),
                                                     kTexts.vendor.c_str(),
                                                     kTexts.url.c_str(),
                                                     "",
                                                     "",
                                                     kTexts.version.c_str(),
                                                     kTexts.summary.c_str(),
                                                     kTexts.feature_pointers.data()};
  return kDescriptor;
}

std::string_view MissingField(const heddle::Description& d) {
  if (const std::string_view common = heddle::MissingCommonField(d); !common.empty()) return common;
  if (d.clap.features.empty()) return "clap.features";
  return "";
}

}  // namespace clap::wrapper
