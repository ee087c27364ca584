/*
 * Turns the bytes of a PNG or JPEG file into an 8-bit premultiplied RGBA picture. The leading
 * bytes pick the library: libpng's simplified API returns its errors, while libjpeg's leave
 * through a longjmp that lands in ReadJpeg. Both paths refuse sides above 32768 pixels before the
 * picture is allocated, and a decoding error yields a heddle error, not a partial picture. Only
 * the PNG path premultiplies, since the JPEG pixels come out opaque.
 */
#include "panel/gfx/decode.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace panel::gfx {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) {
  // The size is compared first, so memcmp cannot read past the end of short or empty data.
  return data.size() >= signature.size() &&
         std::memcmp(data.data(), signature.data(), signature.size()) == 0;
}

void Premultiply(RGBA& img) {
  for (int y = img.rect.min.y; y < img.rect.max.y; ++y) {
    std::uint8_t* p = img.At(img.rect.min.x, y);
    for (int x = 0; x < img.rect.Dx(); ++x, p += 4) {
      if (p[3] == 255) continue;
      // Rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100. At alpha 0 the
      // colours become 0, whatever the file stored there.
      for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * p[3] + 127) / 255);
    }
  }
}

heddle::Result<RGBA> DecodePng(std::span<const std::uint8_t> data) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
    return heddle::Errorf("png: %s", png.message);
  }
  // Set between the two read calls, this has libpng convert other colour types and depths to 8-bit
  // RGBA with straight alpha.
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > 1u << 15 || png.height > 1u << 15) {
    png_image_free(&png);
    return heddle::Errorf("png: unsupported size %dx%d", png.width, png.height);
  }
  RGBA img(Rectangle{{0, 0}, {int(png.width), int(png.height)}});
  if (!png_image_finish_read(&png, nullptr, img.pix, img.stride, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    return heddle::Errorf("png: %s", message);
  }
  Premultiply(img);
  return img;
}

struct JpegFailure {
  // Must stay the first member: OnJpegError casts the manager's address back to the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  info->err->format_message(info, failure->message);
  std::longjmp(failure->jump, 1);
}

// The library only warns about damaged data (a cut file, a broken segment) and decodes the rest
// as grey: for a picture that is a failure like any other.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) OnJpegError(info);
}

// Only plain data lives across the jump; the picture is sized after the header is read.
bool ReadJpeg(std::span<const std::uint8_t> data, jpeg_decompress_struct& info,
              JpegFailure& failure, RGBA* (*allocate)(void*, int, int), void* target) {
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = OnJpegError;
  failure.manager.emit_message = OnJpegMessage;
  // Returns 0 when armed and 1 when OnJpegError jumps back, so a failure in the calls below ends
  // in this branch.
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), (unsigned long)data.size());
  jpeg_read_header(&info, TRUE);
  // Must come after jpeg_read_header, which sets a default, and before jpeg_start_decompress. The
  // library fills the alpha byte with 255.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  RGBA* img = allocate(target, int(info.output_width), int(info.output_height));
  if (img == nullptr) {
    std::snprintf(failure.message, sizeof failure.message, "unsupported size %ux%u",
                  info.output_width, info.output_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = img->At(0, int(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

heddle::Result<RGBA> DecodeJpeg(std::span<const std::uint8_t> data) {
  jpeg_decompress_struct info;
  JpegFailure failure{};
  // Lives in this frame, not in ReadJpeg's, so the longjmp skips no destructor of it.
  RGBA img;
  auto allocate = [](void* target, int w, int h) -> RGBA* {
    if (w <= 0 || h <= 0 || w > 1 << 15 || h > 1 << 15) return nullptr;
    auto* out = static_cast<RGBA*>(target);
    *out = RGBA(Rectangle{{0, 0}, {w, h}});
    return out;
  };
  if (!ReadJpeg(data, info, failure, allocate, &img)) {
    return heddle::Errorf("jpeg: %s", std::string(failure.message));
  }
  return img;
}

}  // namespace

heddle::Result<RGBA> Decode(std::span<const std::uint8_t> data) {
  if (StartsWith(data, kPngSignature)) return DecodePng(data);
  if (StartsWith(data, kJpegSignature)) return DecodeJpeg(data);
  return heddle::Errorf("decode picture: unknown format");
}

}  // namespace panel::gfx
