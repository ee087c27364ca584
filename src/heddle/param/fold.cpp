#include "heddle/param/fold.h"

#include <cstdint>

#include "heddle/core/utf.h"

namespace heddle::param {

namespace {

// Bytes that are not valid UTF-8 decode to values above the code space, one per byte, so
// that they only ever match themselves.
constexpr char32_t kInvalidBase = 0x110000;

char32_t Decode(std::string_view s, size_t& i) {
  const auto byte = static_cast<unsigned char>(s[i]);
  return utf::DecodeUtf8(s, i).value_or(kInvalidBase + byte);
}

// Capitals of a letter pair that alternate capital, small from an even (or odd) start.
bool AlternatingCapital(char32_t r, char32_t first, char32_t last) {
  return r >= first && r <= last && (r - first) % 2 == 0;
}

// One representative of each case-folding class.
char32_t FoldKey(char32_t r) {
  if (r < 0x80) return r >= 'A' && r <= 'Z' ? r + 32 : r;
  switch (r) {
    case 0x212a:
      return 'k';  // Kelvin sign
    case 0x017f:
      return 's';  // long s
    case 0x212b:
      return 0x00e5;  // Angstrom sign
    case 0x00b5:
      return 0x03bc;  // micro sign
    case 0x1e9e:
      return 0x00df;  // capital sharp s
    case 0x0178:
      return 0x00ff;  // Y with diaeresis
    case 0x03c2:
      return 0x03c3;  // final sigma
    case 0x03d0:
      return 0x03b2;
    case 0x03d1:
      return 0x03b8;
    case 0x03d5:
      return 0x03c6;
    case 0x03d6:
      return 0x03c0;
    case 0x03f0:
      return 0x03ba;
    case 0x03f1:
      return 0x03c1;
    case 0x03f5:
      return 0x03b5;
    case 0x0345:
    case 0x1fbe:
      return 0x03b9;  // iota subscript forms
    case 0x0386:
      return 0x03ac;
    case 0x038c:
      return 0x03cc;
    case 0x04c0:
      return 0x04cf;
  }
  if (r >= 0x00c0 && r <= 0x00de && r != 0x00d7) return r + 32;
  // Latin Extended-A: pairs from an even start, except the run 0x139..0x148 and 0x179..0x17e
  // which start odd; 0x130, 0x131, 0x138 and 0x149 have no partner.
  if (AlternatingCapital(r, 0x0100, 0x012f) || AlternatingCapital(r, 0x0132, 0x0137) ||
      AlternatingCapital(r, 0x0139, 0x0148) || AlternatingCapital(r, 0x014a, 0x0177) ||
      AlternatingCapital(r, 0x0179, 0x017e))
    return r + 1;
  if (r >= 0x0388 && r <= 0x038a) return r + 37;
  if (r >= 0x038e && r <= 0x038f) return r + 63;
  if (r >= 0x0391 && r <= 0x03ab && r != 0x03a2) return r + 32;
  if (AlternatingCapital(r, 0x03d8, 0x03ef)) return r + 1;
  if (r >= 0x0400 && r <= 0x040f) return r + 80;
  if (r >= 0x0410 && r <= 0x042f) return r + 32;
  if (AlternatingCapital(r, 0x0460, 0x0481) || AlternatingCapital(r, 0x048a, 0x04bf) ||
      AlternatingCapital(r, 0x04c1, 0x04ce) || AlternatingCapital(r, 0x04d0, 0x052f))
    return r + 1;
  if (r >= 0x0531 && r <= 0x0556) return r + 48;
  if (r >= 0xff21 && r <= 0xff3a) return r + 32;
  return r;
}

bool EqualKeys(std::string_view a, std::string_view b, bool lower_first) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ra = Decode(a, i);
    if (lower_first && ra == 0x0130) ra = 'i';
    if (FoldKey(ra) != FoldKey(Decode(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

bool IsSpace(char32_t r) {
  switch (r) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x0085:
    case 0x00a0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202f:
    case 0x205f:
    case 0x3000:
      return true;
  }
  return r >= 0x2000 && r <= 0x200a;
}

}  // namespace

bool EqualFold(std::string_view a, std::string_view b) {
  return EqualKeys(a, b, false);
}

bool LowerEqualFold(std::string_view a, std::string_view b) {
  return EqualKeys(a, b, true);
}

std::string_view TrimSpace(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t next = start;
    if (!IsSpace(Decode(text, next))) break;
    start = next;
  }
  size_t end = start;
  for (size_t i = start; i < text.size();) {
    if (!IsSpace(Decode(text, i))) end = i;
  }
  return text.substr(start, end - start);
}

}  // namespace heddle::param
