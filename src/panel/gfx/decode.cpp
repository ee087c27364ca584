#include "panel/gfx/decode.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace panel::gfx {
namespace {

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t jpegSignature[3] = {0xFF, 0xD8, 0xFF};

bool startsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) {
  return data.size() >= signature.size() &&
         std::memcmp(data.data(), signature.data(), signature.size()) == 0;
}

void premultiply(RGBA& img) {
  for (int y = img.Rect.Min.Y; y < img.Rect.Max.Y; ++y) {
    std::uint8_t* p = img.At(img.Rect.Min.X, y);
    for (int x = 0; x < img.Rect.Dx(); ++x, p += 4) {
      if (p[3] == 255) continue;
      for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * p[3] + 127) / 255);
    }
  }
}

heddle::Result<RGBA> decodePNG(std::span<const std::uint8_t> data) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
    return heddle::errorf("png: %s", png.message);
  }
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > 1u << 15 || png.height > 1u << 15) {
    png_image_free(&png);
    return heddle::errorf("png: unsupported size %dx%d", png.width, png.height);
  }
  RGBA img(Rectangle{{0, 0}, {int(png.width), int(png.height)}});
  if (!png_image_finish_read(&png, nullptr, img.Pix, img.Stride, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    return heddle::errorf("png: %s", message);
  }
  premultiply(img);
  return img;
}

struct jpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
  auto* failure = reinterpret_cast<jpegFailure*>(info->err);
  info->err->format_message(info, failure->message);
  std::longjmp(failure->jump, 1);
}

// The library only warns about damaged data (a cut file, a broken segment) and decodes the rest
// as grey: for a picture that is a failure like any other.
void onJpegMessage(j_common_ptr info, int level) {
  if (level < 0) onJpegError(info);
}

// Only plain data lives across the jump; the picture is sized after the header is read.
bool readJpeg(std::span<const std::uint8_t> data, jpeg_decompress_struct& info,
              jpegFailure& failure, RGBA* (*allocate)(void*, int, int), void* target) {
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = onJpegError;
  failure.manager.emit_message = onJpegMessage;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), (unsigned long)data.size());
  jpeg_read_header(&info, TRUE);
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

heddle::Result<RGBA> decodeJPEG(std::span<const std::uint8_t> data) {
  jpeg_decompress_struct info;
  jpegFailure failure{};
  RGBA img;
  auto allocate = [](void* target, int w, int h) -> RGBA* {
    if (w <= 0 || h <= 0 || w > 1 << 15 || h > 1 << 15) return nullptr;
    auto* out = static_cast<RGBA*>(target);
    *out = RGBA(Rectangle{{0, 0}, {w, h}});
    return out;
  };
  if (!readJpeg(data, info, failure, allocate, &img)) {
    return heddle::errorf("jpeg: %s", std::string(failure.message));
  }
  return img;
}

}  // namespace

heddle::Result<RGBA> Decode(std::span<const std::uint8_t> data) {
  if (startsWith(data, pngSignature)) return decodePNG(data);
  if (startsWith(data, jpegSignature)) return decodeJPEG(data);
  return heddle::errorf("decode picture: unknown format");
}

}  // namespace panel::gfx
