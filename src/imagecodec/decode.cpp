/*
 * Picks a decoder by comparing the first bytes of the data with the known signatures; a file name
 * plays no part. The two signatures differ in their first byte, so the order of the tests does not
 * matter.
 */
#include <cstring>

#include "imagecodec/formats.h"
#include "imagecodec/imagecodec.h"

namespace imagecodec {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) {
  // The size test comes first so that memcmp does not read past the end of short or empty data.
  return data.size() >= signature.size() &&
         std::memcmp(data.data(), signature.data(), signature.size()) == 0;
}

}  // namespace

heddle::Result<pixels::RgbaImage> Decode(std::span<const std::uint8_t> data) {
  if (StartsWith(data, kPngSignature)) return DecodePng(data);
  if (StartsWith(data, kJpegSignature)) return DecodeJpeg(data);
  return heddle::Errorf("decode picture: unknown format");
}

}  // namespace imagecodec
