// One row of coverage as spans: per-pixel covers, or one cover over a run.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace raster::internal {

struct Span {
  int x = 0;
  int len = 0;
  bool uniform = false;  // covers[0] applies to the whole run
  const std::uint8_t* covers = nullptr;
};

class Scanline {
 public:
  // Covers are indexed by x in [0, width); storage is kept between calls.
  void reset(int width) {
    if (covers_.size() < std::size_t(width)) covers_.resize(std::size_t(width));
    spans_.clear();
  }
  void StartRow(int y) {
    y_ = y;
    spans_.clear();
  }
  void AddCell(int x, std::uint8_t cover) {
    covers_[std::size_t(x)] = cover;
    if (!spans_.empty()) {
      Span& last = spans_.back();
      if (!last.uniform && last.x + last.len == x) {
        last.len++;
        return;
      }
    }
    spans_.push_back({x, 1, false, &covers_[std::size_t(x)]});
  }
  void AddRun(int x, int len, std::uint8_t cover) {
    covers_[std::size_t(x)] = cover;
    spans_.push_back({x, len, true, &covers_[std::size_t(x)]});
  }

  int Y() const { return y_; }
  std::span<const Span> Spans() const { return spans_; }

 private:
  int y_ = 0;
  std::vector<std::uint8_t> covers_;
  std::vector<Span> spans_;
};

}  // namespace raster::internal
