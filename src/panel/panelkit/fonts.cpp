#include "panel/panelkit/fonts.h"

#include <map>
#include <mutex>

namespace panel::panelkit {

const fontstore::FontPair& fonts() {
  static fontstore::FontPair pair;
  static std::once_flag once;
  std::call_once(once, [] { pair = fontstore::ParseLiberationSans(); });
  return pair;
}

std::unique_ptr<gfx::Face> newFace(double size, bool bold) {
  const fontstore::FontPair& pair = fonts();
  const auto size26_6 = std::int32_t(0.5 + size * 72 * 64 / 72);
  return (bold ? pair.bold : pair.regular)->NewFace(size26_6);
}

double textWidth(double size, bool bold, std::string_view text) {
  static std::mutex measure;
  static std::map<faceKey, std::unique_ptr<gfx::Face>> faces;
  std::lock_guard lock(measure);
  auto& face = faces[faceKey{size, bold}];
  if (face == nullptr) face = newFace(size, bold);
  return face->Advance(text) / 64.0;
}

}  // namespace panel::panelkit
