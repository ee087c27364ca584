#include "panel/gfx/image.h"

#include <cstring>
#include <stdexcept>

namespace panel::gfx {

RGBA::RGBA(Rectangle r) {
  if (r.Empty()) return;
  Rect = r;
  Stride = r.Dx() * 4;
  owned_.assign(std::size_t(Stride) * std::size_t(r.Dy()), 0);
  Pix = owned_.data();
}

RGBA RGBA::Borrow(std::uint8_t* pix, int stride, Rectangle r) {
  if (r.Empty()) return RGBA();
  if (pix == nullptr || reinterpret_cast<std::uintptr_t>(pix) % 4 != 0 || stride < r.Dx() * 4 ||
      stride % 4 != 0) {
    throw std::invalid_argument(
        "gfx: borrowed pixels need a stride of whole pixels covering a row");
  }
  RGBA img;
  img.Pix = pix;
  img.Stride = stride;
  img.Rect = r;
  return img;
}

RGBA& RGBA::operator=(RGBA&& o) noexcept {
  // The vector's buffer moves with it, so Pix stays valid; the source is left empty.
  owned_ = std::move(o.owned_);
  Pix = std::exchange(o.Pix, nullptr);
  Stride = std::exchange(o.Stride, 0);
  Rect = std::exchange(o.Rect, Rectangle{});
  return *this;
}

RGBA RGBA::Clone() const {
  RGBA copy(Rect);
  for (int y = 0; y < Rect.Dy(); ++y) {
    std::memcpy(copy.Pix + y * copy.Stride, Pix + y * Stride, std::size_t(Rect.Dx()) * 4);
  }
  return copy;
}

}  // namespace panel::gfx
