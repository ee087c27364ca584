/*
 * Derives a plug-in's 16-byte class ID from its identifier string alone, so the same string gives
 * the same ID in every build.
 */
#include "heddle/plugin/info.h"

#include <md5.h>

namespace heddle {

ClassID GenerateDeterministicUid(const std::string& id) {
  ClassID digest{};
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, reinterpret_cast<const uint8_t*>(id.data()), id.size());
  MD5Final(digest.data(), &ctx);
  // Only the high nibble changes: 0xAB becomes 0x4B.
  digest[6] = (digest[6] & 0x0F) | 0x40;
  digest[8] = (digest[8] & 0x3F) | 0x80;
  return digest;
}

ClassID Info::UID() const {
  return GenerateDeterministicUid(id);
}

Error Info::ValidateUID() const {
  if (id.empty()) return Errorf("plugin ID cannot be empty");
  return {};
}

}  // namespace heddle
