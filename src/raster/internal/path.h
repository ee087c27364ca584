// The current path: vertices tagged with their command, any number of sub-paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster::internal {

enum class PathCommand : std::uint8_t { kMoveTo, kLineTo, kEndPoly };

struct PathVertex {
  double x = 0;
  double y = 0;
  PathCommand command = PathCommand::kMoveTo;
  bool close = false;  // meaningful on EndPoly only
};

class PathStorage {
 public:
  // Keeps the capacity so that building a path each frame does not allocate.
  void clear() { vertices_.clear(); }
  void MoveTo(double x, double y) { vertices_.push_back({x, y, PathCommand::kMoveTo, false}); }
  void LineTo(double x, double y) { vertices_.push_back({x, y, PathCommand::kLineTo, false}); }
  void EndPoly(bool close) { vertices_.push_back({0, 0, PathCommand::kEndPoly, close}); }

  bool AllFinite() const;
  std::size_t size() const { return vertices_.size(); }
  const PathVertex& operator[](std::size_t i) const { return vertices_[i]; }
  const PathVertex* begin() const { return vertices_.data(); }
  const PathVertex* end() const { return vertices_.data() + vertices_.size(); }

 private:
  std::vector<PathVertex> vertices_;
};

}  // namespace raster::internal
