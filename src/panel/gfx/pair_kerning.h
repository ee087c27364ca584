// Pair kerning from the OpenType GPOS table, for fonts that carry no legacy kern table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace panel::gfx {

// The horizontal advance adjustments of the pair-positioning lookups behind the 'kern' feature.
// Only the first glyph's x advance is read; malformed or missing data gives no kerning.
class PairKerning {
 public:
  PairKerning() = default;
  explicit PairKerning(std::vector<std::uint8_t> gpos);
  bool Empty() const { return subtables_.empty(); }
  // The adjustment in font units between two glyph indices.
  int Kern(std::uint16_t left, std::uint16_t right) const;

 private:
  struct Subtable {
    std::size_t offset;
    std::size_t lookup;
  };
  std::vector<std::uint8_t> table_;
  std::vector<Subtable> subtables_;
};

}  // namespace panel::gfx
