// tarnel-plate PANEL OUT: the front plate as the amp-head editor shows it at scale 1 (the panel
// picture resampled to the editor's logical size), written as raw premultiplied RGBA rows for the
// plug-in to embed. A scale-1 editor then copies its plate instead of resampling it; the bytes
// are those the editor's own resampler makes, since this program runs it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "panel/gfx/compose.h"
#include "panel/panelskin/brush.h"
#include "tarnel/editor/amp_head_geometry.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarnel-plate PANEL OUT\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> encoded((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    const pixels::RgbaImage panel = panel::panelskin::Picture(encoded);
    const pixels::Rect r{{0, 0}, {tarnel::editor::kEditorWidth, tarnel::editor::kEditorHeight}};
    pixels::RgbaImage plate(r);
    panel::gfx::ScaleCatmullRom(plate, r, panel, panel.Bounds(), panel::gfx::Op::kSrc);
    std::ofstream out(argv[2], std::ios::binary);
    for (int y = 0; y < r.Height(); ++y)
      out.write(reinterpret_cast<const char*>(plate.At(0, y)), std::streamsize(r.Width()) * 4);
    if (!out) throw std::runtime_error("cannot write the plate");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnel-plate: %s\n", e.what());
    return 1;
  }
  return 0;
}
