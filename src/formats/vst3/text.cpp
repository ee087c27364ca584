/*
 * Copies strings into and out of fixed-size host fields, cutting what does not fit at a character
 * boundary.
 */
#include "formats/vst3/text.h"

#include <cstring>
#include <span>

#include "heddle/core/utf.h"

namespace vst3::wrapper {

namespace {
constexpr size_t kString128 = 128;
}

void CopyStringToChar8(char* dst, size_t n, std::string_view s) {
  if (!dst || n == 0) return;
  size_t k = s.size();
  if (k > n - 1) {
    // One byte is kept for the terminator, then the cut backs off continuation bytes. With n = 4
    // and "ab" plus a two-byte character, k goes from 3 to 2 and only "ab" is copied.
    k = n - 1;
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
  }
  std::memcpy(dst, s.data(), k);
  std::memset(dst + k, 0, n - k);
}

void PutString128(char16_t* dst, std::string_view s) {
  if (dst) heddle::utf::PutUtf16(std::span(dst, kString128), s);
}

std::string TakeString128(const char16_t* src) {
  return src ? heddle::utf::TakeUtf16(std::span(src, kString128)) : std::string();
}

}  // namespace vst3::wrapper
