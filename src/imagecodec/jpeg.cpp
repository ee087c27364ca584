// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <cstdlib>
//
#include <jpeglib.h>

#include <csetjmp>
#include <string>

#include "imagecodec/formats.h"
#include "imagecodec/imagecodec.h"

namespace imagecodec {
namespace {

struct JpegFailure {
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

// Errors and warnings jump back to the caller's setjmp with the library's message.
void Watch(jpeg_error_mgr*& err, JpegFailure& failure) {
  err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = OnJpegError;
  failure.manager.emit_message = OnJpegMessage;
}

// Only plain data lives across the jump; the picture is made once the header is read.
bool ReadJpeg(std::span<const std::uint8_t> data, jpeg_decompress_struct& info,
              JpegFailure& failure, pixels::RgbaImage& img) {
  Watch(info.err, failure);
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), (unsigned long)data.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const unsigned width = info.output_width, height = info.output_height;
  if (width == 0 || height == 0 || width > unsigned(kMaxSide) || height > unsigned(kMaxSide)) {
    std::snprintf(failure.message, sizeof failure.message, "unsupported size %ux%u", width, height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  img = pixels::RgbaImage(pixels::Rect{{0, 0}, {int(width), int(height)}});
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = img.At(0, int(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The library's output buffer, outside the frame that calls setjmp.
struct JpegOutput {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  ~JpegOutput() { std::free(buffer); }
};

bool WriteJpeg(pixels::ConstRgbaView image, int quality, jpeg_compress_struct& info,
               JpegFailure& failure, JpegOutput& out, std::vector<JSAMPLE>& row) {
  Watch(info.err, failure);
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out.buffer, &out.size);
  const pixels::Rect r = image.Bounds();
  info.image_width = JDIMENSION(r.Width());
  info.image_height = JDIMENSION(r.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  row.resize(std::size_t(r.Width()) * 3);
  for (int y = r.min.y; y < r.max.y; ++y) {
    for (int x = 0; x < r.Width(); ++x) {
      const std::uint8_t* p = image.At(r.min.x + x, y);
      row[std::size_t(x) * 3] = p[0];
      row[std::size_t(x) * 3 + 1] = p[1];
      row[std::size_t(x) * 3 + 2] = p[2];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

heddle::Result<pixels::RgbaImage> DecodeJpeg(std::span<const std::uint8_t> data) {
  jpeg_decompress_struct info;
  JpegFailure failure{};
  pixels::RgbaImage img;
  if (!ReadJpeg(data, info, failure, img)) {
    return heddle::Errorf("jpeg: %s", std::string(failure.message));
  }
  return img;
}

heddle::Result<std::vector<std::uint8_t>> EncodeJpeg(pixels::ConstRgbaView image, int quality) {
  jpeg_compress_struct info{};
  JpegFailure failure{};
  JpegOutput out;
  std::vector<JSAMPLE> row;
  if (!WriteJpeg(image, quality, info, failure, out, row)) {
    return heddle::Errorf("jpeg: %s", std::string(failure.message));
  }
  return std::vector<std::uint8_t>(out.buffer, out.buffer + out.size);
}

}  // namespace imagecodec
