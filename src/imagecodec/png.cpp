/*
 * Decodes PNG data through libpng's simplified API and encodes through its row-by-row API.
 * Decoding converts to 8-bit RGBA and then premultiplies the colours in place. Encoding collects
 * its bytes and any error text in one PngOutput, which the callbacks reach through the pointers
 * registered with libpng.
 */
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "imagecodec/formats.h"
#include "imagecodec/imagecodec.h"

namespace imagecodec {
namespace {

void Premultiply(pixels::RgbaImage& img) {
  const pixels::Rect r = img.Bounds();
  for (int y = r.min.y; y < r.max.y; ++y) {
    std::uint8_t* p = img.At(r.min.x, y);
    for (int x = 0; x < r.Width(); ++x, p += 4) {
      if (p[3] == 255) continue;
      // Adding 127 rounds the division to the nearest value. A colour of 255 at alpha 128 gives
      // (32640 + 127) / 255 = 128, and alpha 0 turns every colour to 0.
      for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * p[3] + 127) / 255);
    }
  }
}

// What the writer's callbacks share; it lives outside the frame that calls setjmp, so that
// nothing the library changes is lost by the jump.
struct PngOutput {
  std::vector<std::uint8_t> bytes;
  std::string error;
};

void OnPngError(png_structp png, png_const_charp message) {
  // The text is copied before the jump, because control does not come back here. libpng requires
  // that an error handler does not return.
  static_cast<PngOutput*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

// Warnings do not stop the encoding. Passing a handler, even an empty one, also keeps libpng from
// printing them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}

bool WritePng(pixels::ConstRgbaView image, PngOutput& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // An error in the calls below lands here a second time with a nonzero value. Both png and info
  // are set before this point and not changed until they are destroyed, so they are still valid
  // after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const pixels::Rect r = image.Bounds();
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, png_uint_32(r.Width()), png_uint_32(r.Height()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  // The pointer is fetched anew for each row, so the rows of a view need not lie next to each
  // other in memory.
  for (int y = r.min.y; y < r.max.y; ++y) png_write_row(png, image.At(r.min.x, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

heddle::Result<pixels::RgbaImage> DecodePng(std::span<const std::uint8_t> data) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
    return heddle::Errorf("png: %s", png.message);
  }
  // Set between the two read steps: the first fills in the file's own format, and the second
  // converts to the one requested here.
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > png_uint_32(kMaxSide) ||
      png.height > png_uint_32(kMaxSide)) {
    png_image_free(&png);
    return heddle::Errorf("png: unsupported size %dx%d", png.width, png.height);
  }
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {int(png.width), int(png.height)}});
  if (!png_image_finish_read(&png, nullptr, img.At(0, 0), img.Stride(), nullptr)) {
    // The message is copied out before png is released.
    const std::string message = png.message;
    png_image_free(&png);
    return heddle::Errorf("png: %s", message);
  }
  // PNG stores colours that are not multiplied by alpha, while Decode promises premultiplied ones.
  Premultiply(img);
  return img;
}

heddle::Result<std::vector<std::uint8_t>> EncodePng(pixels::ConstRgbaView image) {
  PngOutput out;
  if (!WritePng(image, out)) return heddle::Errorf("png: %s", out.error);
  return std::move(out.bytes);
}

}  // namespace imagecodec
