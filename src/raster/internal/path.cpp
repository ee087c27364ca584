/*
 * Tests a path for non-finite coordinates, passing over end-of-polygon entries, whose coordinates
 * are only zero placeholders.
 */
#include "raster/internal/path.h"

#include <cmath>

namespace raster::internal {

bool PathStorage::AllFinite() const {
  for (const PathVertex& v : vertices_) {
    if (v.command != PathCommand::kEndPoly && !(std::isfinite(v.x) && std::isfinite(v.y))) {
      return false;
    }
  }
  return true;
}

}  // namespace raster::internal
