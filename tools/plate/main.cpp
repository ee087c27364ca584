// tarnel-plate PICTURE OUT [mirrored] [plate SCALE | KIND SCALE]: one of the amp head's pictures
// decoded when the plug-in is built, for the plug-in to embed, so that an editor copies it instead
// of decoding and resampling it. Mirrored flips it left to right, as the editor flips the toggle.
// A plate is resampled to the editor's size at the scale; a KIND (skirt, pointer, key, jewel or
// toggle) to the device pixels the editor draws that kind of picture in at the scale. The bytes
// are those the editor's own decoder and resampler make, since this program runs them. OUT holds
// the width and height (32 bits each, in this machine's byte order, padded with zeros to 16 bytes
// so that the rows stay aligned), then the premultiplied RGBA rows.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "panel/gfx/compose.h"
#include "panel/panelskin/brush.h"
#include "tarnel/editor/amp_head_geometry.h"

namespace {

namespace editor = tarnel::editor;

pixels::RgbaImage Resampled(const pixels::RgbaImage& picture, int width, int height) {
  const pixels::Rect r{{0, 0}, {width, height}};
  pixels::RgbaImage out(r);
  panel::gfx::ScaleCatmullRom(out, r, picture, picture.Bounds(), panel::gfx::Op::kSrc);
  return out;
}

// The device size the editor shows a picture of the kind at: sprites at their logical size
// rounded, the pointer at its height with its proportions.
pixels::Point Shown(const std::string& kind, const pixels::Rect& picture, double scale) {
  const auto sprite = [&](double w, double h) {
    return pixels::Point{std::max(1, int(std::round(w * scale))),
                         std::max(1, int(std::round(h * scale)))};
  };
  if (kind == "plate")
    return {editor::kEditorWidth * int(scale), editor::kEditorHeight * int(scale)};
  if (kind == "skirt") return sprite(editor::kSkirtSize, editor::kSkirtSize);
  if (kind == "key") return sprite(editor::kKeyWidth, editor::kKeyHeight);
  if (kind == "jewel") return sprite(editor::kJewelSize, editor::kJewelSize);
  if (kind == "toggle") return sprite(editor::kToggleWidth, editor::kToggleHeight);
  if (kind == "pointer") {
    const double k = editor::kPointerHeight * scale / picture.Height();
    return {std::max(1, int(std::lround(picture.Width() * k))),
            std::max(1, int(std::lround(picture.Height() * k)))};
  }
  throw std::runtime_error("no such kind of picture: " + kind);
}

pixels::RgbaImage Mirrored(const pixels::RgbaImage& src) {
  const pixels::Rect r = src.Bounds();
  pixels::RgbaImage out(r);
  for (int y = r.min.y; y < r.max.y; ++y)
    for (int x = 0; x < r.Width(); ++x)
      std::memcpy(out.At(r.min.x + x, y), src.At(r.max.x - 1 - x, y), 4);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool mirrored = args.size() > 2 && args[2] == "mirrored";
  if (mirrored) args.erase(args.begin() + 2);
  if (args.size() != 2 && args.size() != 4) {
    std::fprintf(stderr, "usage: tarnel-plate PICTURE OUT [mirrored] [plate SCALE | KIND SCALE]\n");
    return 2;
  }
  try {
    std::ifstream in(args[0], std::ios::binary);
    const std::vector<std::uint8_t> encoded((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    pixels::RgbaImage picture = panel::panelskin::Picture(encoded);
    if (mirrored) picture = Mirrored(picture);
    if (args.size() == 4) {
      const double scale = std::atof(args[3].c_str());
      if (!(scale > 0)) throw std::runtime_error("the scale must be positive");
      const pixels::Point size = Shown(args[2], picture.Bounds(), scale);
      picture = Resampled(picture, size.x, size.y);
    }
    const pixels::Rect r = picture.Bounds();
    const std::uint32_t header[4] = {std::uint32_t(r.Width()), std::uint32_t(r.Height()), 0, 0};
    std::ofstream out(args[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = r.min.y; y < r.max.y; ++y)
      out.write(reinterpret_cast<const char*>(picture.At(r.min.x, y)),
                std::streamsize(r.Width()) * 4);
    if (!out) throw std::runtime_error("cannot write the picture");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnel-plate: %s\n", e.what());
    return 1;
  }
  return 0;
}
