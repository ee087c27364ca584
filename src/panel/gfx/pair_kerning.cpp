#include "panel/gfx/pair_kerning.h"

#include <algorithm>
#include <bit>

namespace panel::gfx {
namespace {

// Big-endian reads that yield 0 outside the table, so a damaged table reads as empty data.
struct Reader {
  std::span<const std::uint8_t> t;
  std::uint32_t u16(std::size_t at) const {
    return at + 2 <= t.size() ? std::uint32_t(t[at] << 8 | t[at + 1]) : 0;
  }
  std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
  std::int16_t s16(std::size_t at) const { return std::int16_t(std::uint16_t(u16(at))); }
};

// Index of the glyph in a coverage table, or -1.
int coverageIndex(const Reader& r, std::size_t at, std::uint16_t glyph) {
  const std::uint32_t format = r.u16(at), count = r.u16(at + 2);
  if (format == 1) {
    std::uint32_t lo = 0, hi = count;
    while (lo < hi) {
      const std::uint32_t mid = (lo + hi) / 2, g = r.u16(at + 4 + 2 * mid);
      if (g == glyph) return int(mid);
      g < glyph ? lo = mid + 1 : hi = mid;
    }
  } else if (format == 2) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t rec = at + 4 + 6 * i;
      if (glyph >= r.u16(rec) && glyph <= r.u16(rec + 2)) {
        return int(r.u16(rec + 4) + glyph - r.u16(rec));
      }
    }
  }
  return -1;
}

std::uint32_t glyphClass(const Reader& r, std::size_t at, std::uint16_t glyph) {
  const std::uint32_t format = r.u16(at);
  if (format == 1) {
    const std::uint32_t start = r.u16(at + 2), count = r.u16(at + 4);
    if (glyph >= start && glyph < start + count) return r.u16(at + 6 + 2 * (glyph - start));
  } else if (format == 2) {
    const std::uint32_t count = r.u16(at + 2);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t rec = at + 4 + 6 * i;
      if (glyph >= r.u16(rec) && glyph <= r.u16(rec + 2)) return r.u16(rec + 4);
    }
  }
  return 0;
}

// Bytes of a value record of the given format.
std::size_t valueSize(std::uint32_t format) {
  return 2 * std::size_t(std::popcount(format & 0xFF));
}

// X advance of a value record (bit 2 of its format), or 0.
int xAdvance(const Reader& r, std::size_t at, std::uint32_t format) {
  if (!(format & 0x4)) return 0;
  return r.s16(at + 2 * std::size_t(std::popcount(format & 0x3)));
}

// The pair's adjustment in one subtable; false when the subtable does not hold the pair.
bool pairAdjustment(const Reader& r, std::size_t at, std::uint16_t left, std::uint16_t right,
                    int& out) {
  const std::uint32_t format = r.u16(at);
  const int index = coverageIndex(r, at + r.u16(at + 2), left);
  if (index < 0) return false;
  const std::uint32_t format1 = r.u16(at + 4), format2 = r.u16(at + 6);
  const std::size_t size1 = valueSize(format1), size2 = valueSize(format2);
  if (format == 1) {
    if (std::uint32_t(index) >= r.u16(at + 8)) return false;
    const std::size_t set = at + r.u16(at + 10 + 2 * std::size_t(index));
    const std::size_t record = 2 + size1 + size2;
    std::uint32_t lo = 0, hi = r.u16(set);
    while (lo < hi) {
      const std::uint32_t mid = (lo + hi) / 2;
      const std::size_t rec = set + 2 + mid * record;
      const std::uint32_t second = r.u16(rec);
      if (second == right) {
        out = xAdvance(r, rec + 2, format1);
        return true;
      }
      second < right ? lo = mid + 1 : hi = mid;
    }
    return false;
  }
  if (format == 2) {
    const std::uint32_t class1 = glyphClass(r, at + r.u16(at + 8), left);
    const std::uint32_t class2 = glyphClass(r, at + r.u16(at + 10), right);
    const std::uint32_t count1 = r.u16(at + 12), count2 = r.u16(at + 14);
    if (class1 >= count1 || class2 >= count2) return false;
    const std::size_t rec = at + 16 + (class1 * count2 + class2) * (size1 + size2);
    out = xAdvance(r, rec, format1);
    return true;
  }
  return false;
}

}  // namespace

PairKerning::PairKerning(std::vector<std::uint8_t> gpos) : table_(std::move(gpos)) {
  const Reader r{table_};
  if (r.u16(0) != 1) return;
  const std::size_t features = r.u16(6), lookups = r.u16(8);
  if (features == 0 || lookups == 0) return;
  std::vector<std::uint32_t> chosen;
  const std::uint32_t featureCount = r.u16(features);
  for (std::uint32_t f = 0; f < featureCount; ++f) {
    const std::size_t rec = features + 2 + 6 * f;
    if (r.u32(rec) != 0x6B65726E) continue;  // 'kern'
    const std::size_t feature = features + r.u16(rec + 4);
    const std::uint32_t count = r.u16(feature + 2);
    for (std::uint32_t i = 0; i < count; ++i) chosen.push_back(r.u16(feature + 4 + 2 * i));
  }
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  const std::uint32_t lookupCount = r.u16(lookups);
  for (std::uint32_t index : chosen) {
    if (index >= lookupCount) continue;
    const std::size_t lookup = lookups + r.u16(lookups + 2 + 2 * index);
    const std::uint32_t type = r.u16(lookup), count = r.u16(lookup + 4);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::size_t sub = lookup + r.u16(lookup + 6 + 2 * i);
      // Extension subtables point at the real one with a 32-bit offset.
      if (type == 9) {
        if (r.u16(sub + 2) != 2) continue;
        sub += r.u32(sub + 4);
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
  std::size_t matchedLookup = SIZE_MAX;
  for (const Subtable& s : subtables_) {
    // Within one lookup the first subtable that holds the pair wins.
    if (s.lookup == matchedLookup) continue;
    int adjustment = 0;
    if (pairAdjustment(r, s.offset, left, right, adjustment)) {
      total += adjustment;
      matchedLookup = s.lookup;
    }
  }
  return total;
}

}  // namespace panel::gfx
