/*
 * Moves 8-bit RGBA pictures between memory and PNG files through libpng's simplified API, in which
 * one zeroed and versioned png_image carries size and format from call to call.
 */
#include "raster/png_io.h"

#include <png.h>

#include <cstring>

namespace raster_test {

bool ReadPng(const std::string& path, RgbaPicture& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = int(image.width);
  out.height = int(image.height);
  // Needs the format set above: as RGBA, 480 × 320 pixels take 614400 bytes.
  out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 stands for rows without padding.
  const bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool WritePng(const std::string& path, const RgbaPicture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

}  // namespace raster_test
