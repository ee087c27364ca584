// State blobs assembled byte by byte, little-endian, independent of the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace statetest {

struct Blob {
  std::vector<uint8_t> b;
  // Copies by the view's length; a literal turned into a view ends at its first NUL.
  Blob& Raw(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Blob& Bytes(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  Blob& U32(uint32_t v) {
    // Shifting makes the order independent of the host: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Blob& U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Blob& F64(double v) {
    // Copies the bit pattern, so a NaN or an infinity keeps its exact bits.
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return U64(bits);
  }
  // Takes 14 bytes: 6 + 4 + 4.
  Blob& Header(uint32_t version, uint32_t count) { return Raw("HEDDLE").U32(version).U32(count); }
  Blob& Record(uint32_t id, double v) { return U32(id).F64(v); }
};

}  // namespace statetest
