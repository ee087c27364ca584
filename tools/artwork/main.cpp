// Paints the amp head's pictures into the given directory.
#include <cstdio>
#include <functional>
#include <string>

#include "artwork.h"
#include "encode.h"

// Returns 2 for wrong usage and 1 at the first picture that fails; files already written before
// that stay in the directory.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  struct Output {
    const char* name;
    std::function<artwork::Picture()> paint;
  };
  const Output outputs[] = {
      {"panel.jpg", artwork::PaintPanel},
      {"skirt.png", artwork::PaintSkirt},
      {"pointer.png", artwork::PaintPointer},
      {"keyOff.png", [] { return artwork::PaintKey(false); }},
      {"keyOn.png", [] { return artwork::PaintKey(true); }},
      {"jewelOff.png", [] { return artwork::PaintJewel(false); }},
      {"jewelOn.png", [] { return artwork::PaintJewel(true); }},
      {"toggle.png", artwork::PaintToggle},
  };
  for (const Output& o : outputs) {
    // Painting inside the loop means only one finished picture is held at a time.
    const artwork::Picture p = o.paint();
    const std::string name = o.name;
    // The file name's ending picks the encoder, so a part that needs transparency must be named as
    // a PNG; the JPEG path drops alpha.
    const bool jpeg = name.ends_with(".jpg");
    auto bytes = jpeg ? artwork::EncodeJpeg(p, 88) : artwork::EncodePng(p);
    // The result is tested first, so it is dereferenced only when encoding succeeded.
    if (!bytes || !artwork::WriteFile(dir + "/" + name, *bytes)) {
      std::fprintf(stderr, "tarnel-artwork: cannot write %s/%s\n", dir.c_str(), o.name);
      return 1;
    }
    std::printf("%s %dx%d %zu bytes\n", o.name, p.Width(), p.Height(), bytes->size());
  }
  return 0;
}
