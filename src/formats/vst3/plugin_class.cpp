/*
 * Hashes the exported plug-in's identifier into a 16-byte class ID, keeps both for later calls,
 * and names the first empty description field.
 */
#include "formats/vst3/plugin_class.h"

#include <md5.h>

namespace vst3::wrapper {

ClassId DeriveClassId(std::string_view id) {
  ClassId digest{};
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, reinterpret_cast<const uint8_t*>(id.data()), id.size());
  MD5Final(digest.data(), &ctx);
  digest[6] = (digest[6] & 0x0F) | 0x40;
  // The top two bits become 10, the UUID variant, and the low six stay: 0xE7 turns into 0xA7.
  digest[8] = (digest[8] & 0x3F) | 0x80;
  return digest;
}

const ServedClass& Served() {
  // Built on the first call, so the identifier is hashed once and later calls share the result.
  static const ServedClass kServed{heddle::ExportedPlugin(),
                                   DeriveClassId(heddle::ExportedPlugin().description.id)};
  return kServed;
}

std::string_view MissingField(const heddle::Description& d) {
  if (const std::string_view common = heddle::MissingCommonField(d); !common.empty()) return common;
  if (d.vst3.subcategories.empty()) return "vst3.subcategories";
  return "";
}

}  // namespace vst3::wrapper
