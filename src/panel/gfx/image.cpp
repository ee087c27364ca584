/*
 * Creates, borrows, moves and deep-copies pixel buffers; an empty rectangle gives the default
 * image, with null pix and a zero rectangle.
 */
#include "panel/gfx/image.h"

#include <cstring>
#include <stdexcept>

namespace panel::gfx {

RGBA::RGBA(Rectangle r) {
  if (r.Empty()) return;
  rect = r;
  stride = r.Dx() * 4;
  owned_.assign(std::size_t(stride) * std::size_t(r.Dy()), 0);
  pix = owned_.data();
}

RGBA RGBA::Borrow(std::uint8_t* pix, int stride, Rectangle r) {
  if (r.Empty()) return RGBA();
  if (pix == nullptr || reinterpret_cast<std::uintptr_t>(pix) % 4 != 0 || stride < r.Dx() * 4 ||
      stride % 4 != 0) {
    throw std::invalid_argument(
        "gfx: borrowed pixels need a stride of whole pixels covering a row");
  }
  RGBA img;
  // owned_ stays empty here, so the caller must keep the pixels alive for as long as the view is
  // used.
  img.pix = pix;
  img.stride = stride;
  img.rect = r;
  return img;
}

RGBA& RGBA::operator=(RGBA&& o) noexcept {
  // The vector's buffer moves with it, so pix stays valid; the source is left empty.
  owned_ = std::move(o.owned_);
  pix = std::exchange(o.pix, nullptr);
  stride = std::exchange(o.stride, 0);
  rect = std::exchange(o.rect, Rectangle{});
  return *this;
}

RGBA RGBA::Clone() const {
  RGBA copy(rect);
  for (int y = 0; y < rect.Dy(); ++y) {
    // The copy is packed, while a borrowed source may have padding after each row, so the two
    // strides can differ.
    std::memcpy(copy.pix + y * copy.stride, pix + y * stride, std::size_t(rect.Dx()) * 4);
  }
  return copy;
}

}  // namespace panel::gfx
