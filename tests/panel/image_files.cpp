/*
 * Encodes raw pixels to PNG or JPEG in memory and moves PNG files to and from disk, using libpng's
 * simplified API and libjpeg.
 */
#include "image_files.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace panel_test {

std::vector<std::uint8_t> EncodePng(const Raw& raw) {
  png_image png;
  // libpng needs the struct zeroed, with the version set, before its first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(raw.width);
  png.height = png_uint_32(raw.height);
  // A channel count other than 1 or 3 is taken as RGBA.
  png.format = raw.channels == 1   ? PNG_FORMAT_GRAY
               : raw.channels == 3 ? PNG_FORMAT_RGB
                                   : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second call writes and sets size to
  // the bytes used.
  png_image_write_to_memory(&png, nullptr, &size, 0, raw.pixels.data(), 0, nullptr);
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, raw.pixels.data(), 0, nullptr)) {
    return {};
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Raw& rgb, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The standard handler ends the process on a libjpeg error, so no failure is returned.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(rgb.width);
  info.image_height = JDIMENSION(rgb.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; the quality then adjusts those
  // defaults.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which moves the loop on. At width 10, row 2
  // starts at byte 60.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(&rgb.pixels[info.next_scanline * rgb.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest allocated the buffer with malloc and leaves it to the caller, so it is copied
  // and then freed.
  std::free(buffer);
  return out;
}

bool WritePng(const std::string& path, const panel::gfx::RGBA& img) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(img.rect.Dx());
  png.height = png_uint_32(img.rect.Dy());
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, path.c_str(), 0, img.pix, img.stride, nullptr) != 0;
}

bool ReadPng(const std::string& path, Raw& out) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  out.width = int(png.width);
  out.height = int(png.height);
  out.channels = 4;
  // PNG_IMAGE_SIZE depends on the format, so that is set first. If the read below fails, out
  // already has its new size.
  out.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  return png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

std::string SourceRoot() {
  return PANEL_SOURCE_ROOT;
}

}  // namespace panel_test
