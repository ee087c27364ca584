/*
 * Finds kerning adjustments directly in the raw bytes of a GPOS table. The constructor walks once
 * from features to lookups to subtables and stores the offset of each usable subtable with its
 * lookup index. Kern then searches those subtables for every pair and adds up what the lookups
 * give. All reads go through Reader, whose bounds check lets offsets from the table be followed
 * without testing each one.
 */
#include "panel/gfx/pair_kerning.h"

#include <algorithm>
#include <bit>

namespace panel::gfx {
namespace {

// Big-endian reads that yield 0 outside the table, so a damaged table reads as empty data.
struct Reader {
  std::span<const std::uint8_t> t;
  std::uint32_t U16(std::size_t at) const {
    return at + 2 <= t.size() ? std::uint32_t(t[at] << 8 | t[at + 1]) : 0;
  }
  std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
  std::int16_t S16(std::size_t at) const { return std::int16_t(std::uint16_t(U16(at))); }
};

// Index of the glyph in a coverage table, or -1.
int CoverageIndex(const Reader& r, std::size_t at, std::uint16_t glyph) {
  const std::uint32_t format = r.U16(at), count = r.U16(at + 2);
  if (format == 1) {
    // Binary search, which relies on the glyphs being in ascending order. With glyphs 5, 9, 12 and
    // glyph 12, mid is 1 (9, too small), then 2, and the index is 2.
    std::uint32_t lo = 0, hi = count;
    while (lo < hi) {
      const std::uint32_t mid = (lo + hi) / 2, g = r.U16(at + 4 + 2 * mid);
      if (g == glyph) return int(mid);
      g < glyph ? lo = mid + 1 : hi = mid;
    }
  } else if (format == 2) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t rec = at + 4 + 6 * i;
      if (glyph >= r.U16(rec) && glyph <= r.U16(rec + 2)) {
        // Indices run on through a range: for a record of 10 to 20 whose first index is 4, glyph
        // 13 gives 4 + 13 - 10 = 7.
        return int(r.U16(rec + 4) + glyph - r.U16(rec));
      }
    }
  }
  return -1;
}

// A glyph that no range lists belongs to class 0, which is a real class with its own row and
// column in the pair matrix, not a failure.
std::uint32_t GlyphClass(const Reader& r, std::size_t at, std::uint16_t glyph) {
  const std::uint32_t format = r.U16(at);
  if (format == 1) {
    const std::uint32_t start = r.U16(at + 2), count = r.U16(at + 4);
    if (glyph >= start && glyph < start + count) return r.U16(at + 6 + 2 * (glyph - start));
  } else if (format == 2) {
    const std::uint32_t count = r.U16(at + 2);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t rec = at + 4 + 6 * i;
      if (glyph >= r.U16(rec) && glyph <= r.U16(rec + 2)) return r.U16(rec + 4);
    }
  }
  return 0;
}

// Bytes of a value record of the given format.
std::size_t ValueSize(std::uint32_t format) {
  // Each set bit in the low byte stands for one 16-bit field, so format 0x5 takes 4 bytes.
  return 2 * std::size_t(std::popcount(format & 0xFF));
}

// X advance of a value record (bit 2 of its format), or 0.
int XAdvance(const Reader& r, std::size_t at, std::uint32_t format) {
  if (!(format & 0x4)) return 0;
  // Fields are stored in bit order, so those of bits 0 and 1 come first when present. Format 0x5
  // has one of them, which puts the advance 2 bytes in.
  return r.S16(at + 2 * std::size_t(std::popcount(format & 0x3)));
}

// The pair's adjustment in one subtable; false when the subtable does not hold the pair.
bool PairAdjustment(const Reader& r, std::size_t at, std::uint16_t left, std::uint16_t right,
                    int& out) {
  const std::uint32_t format = r.U16(at);
  // Offsets inside a subtable count from its own start, hence the added at.
  const int index = CoverageIndex(r, at + r.U16(at + 2), left);
  if (index < 0) return false;
  const std::uint32_t format1 = r.U16(at + 4), format2 = r.U16(at + 6);
  const std::size_t size1 = ValueSize(format1), size2 = ValueSize(format2);
  if (format == 1) {
    if (std::uint32_t(index) >= r.U16(at + 8)) return false;
    const std::size_t set = at + r.U16(at + 10 + 2 * std::size_t(index));
    // A record is the second glyph followed by both values. The second value is never read, but
    // its size is needed to step to the next record.
    const std::size_t record = 2 + size1 + size2;
    std::uint32_t lo = 0, hi = r.U16(set);
    while (lo < hi) {
      const std::uint32_t mid = (lo + hi) / 2;
      const std::size_t rec = set + 2 + mid * record;
      const std::uint32_t second = r.U16(rec);
      if (second == right) {
        out = XAdvance(r, rec + 2, format1);
        return true;
      }
      second < right ? lo = mid + 1 : hi = mid;
    }
    // Returning false, rather than a zero adjustment, lets a later subtable of the same lookup
    // supply the pair.
    return false;
  }
  if (format == 2) {
    const std::uint32_t class1 = GlyphClass(r, at + r.U16(at + 8), left);
    const std::uint32_t class2 = GlyphClass(r, at + r.U16(at + 10), right);
    const std::uint32_t count1 = r.U16(at + 12), count2 = r.U16(at + 14);
    if (class1 >= count1 || class2 >= count2) return false;
    // The matrix is stored row by row, one row per first class. With class1 2, count2 5, class2 3
    // and 2-byte values, the record is number 13, at byte 16 + 26 = 42 of the subtable.
    const std::size_t rec = at + 16 + (class1 * count2 + class2) * (size1 + size2);
    out = XAdvance(r, rec, format1);
    // The pair counts as held even when its adjustment is 0, so Kern skips the rest of this
    // lookup.
    return true;
  }
  return false;
}

}  // namespace

PairKerning::PairKerning(std::vector<std::uint8_t> gpos) : table_(std::move(gpos)) {
  const Reader r{table_};
  if (r.U16(0) != 1) return;
  const std::size_t features = r.U16(6), lookups = r.U16(8);
  if (features == 0 || lookups == 0) return;
  std::vector<std::uint32_t> chosen;
  const std::uint32_t feature_count = r.U16(features);
  for (std::uint32_t f = 0; f < feature_count; ++f) {
    const std::size_t rec = features + 2 + 6 * f;
    // Every matching feature record is taken, whichever script or language refers to it.
    if (r.U32(rec) != 0x6B65726E) continue;  // 'kern'
    const std::size_t feature = features + r.U16(rec + 4);
    const std::uint32_t count = r.U16(feature + 2);
    for (std::uint32_t i = 0; i < count; ++i) chosen.push_back(r.U16(feature + 4 + 2 * i));
  }
  // Several features may name the same lookup, which must count only once. Sorting also applies
  // lookups in index order and keeps the subtables of one lookup adjacent, which Kern depends on.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  const std::uint32_t lookup_count = r.U16(lookups);
  for (std::uint32_t index : chosen) {
    if (index >= lookup_count) continue;
    const std::size_t lookup = lookups + r.U16(lookups + 2 + 2 * index);
    const std::uint32_t type = r.U16(lookup), count = r.U16(lookup + 4);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::size_t sub = lookup + r.U16(lookup + 6 + 2 * i);
      // Extension subtables point at the real one with a 32-bit offset.
      if (type == 9) {
        if (r.U16(sub + 2) != 2) continue;
        sub += r.U32(sub + 4);
      } else if (type != 2) {
        continue;
      }
      if (sub < table_.size()) subtables_.push_back({sub, index});
    }
  }
}

int PairKerning::Kern(std::uint16_t left, std::uint16_t right) const {
  const Reader r{table_};
  int total = 0;
  // Lookup indices are read as 16-bit numbers, so SIZE_MAX matches none of them.
  std::size_t matched_lookup = SIZE_MAX;
  for (const Subtable& s : subtables_) {
    // Within one lookup the first subtable that holds the pair wins.
    if (s.lookup == matched_lookup) continue;
    int adjustment = 0;
    if (PairAdjustment(r, s.offset, left, right, adjustment)) {
      // Different lookups add up: if lookup 3 holds the pair twice, as -40 and then -10, and
      // lookup 5 gives -5, the total is -45.
      total += adjustment;
      matched_lookup = s.lookup;
    }
  }
  return total;
}

}  // namespace panel::gfx
