/*
 * Parses the embedded fonts once and measures text with faces that are cached per size and weight.
 */
#include "panel/panelkit/fonts.h"

#include <map>
#include <mutex>

namespace panel::panelkit {

const fontstore::FontPair& Fonts() {
  static fontstore::FontPair pair;
  static std::once_flag once;
  // If parsing throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] { pair = fontstore::ParseLiberationSans(); });
  return pair;
}

std::unique_ptr<gfx::Face> MakeFace(double size, bool bold) {
  const fontstore::FontPair& pair = Fonts();
  // Rounds to 26.6 fixed point: size 12 becomes 768.
  const auto size26_6 = std::int32_t(0.5 + size * 72 * 64 / 72);
  return (bold ? pair.bold : pair.regular)->MakeFace(size26_6);
}

double TextWidth(double size, bool bold, std::string_view text) {
  static std::mutex measure;
  static std::map<FaceKey, std::unique_ptr<gfx::Face>> faces;
  // Guards the map and also the Advance call, as threads share the cached faces.
  std::lock_guard lock(measure);
  auto& face = faces[FaceKey{size, bold}];
  if (face == nullptr) face = MakeFace(size, bold);
  return face->Advance(text) / 64.0;
}

}  // namespace panel::panelkit
