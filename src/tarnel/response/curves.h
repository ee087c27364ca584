// The screen's curves for the snapshot last seen; rebuilt only when a new snapshot differs.
#pragma once

#include <optional>

#include "tarnel/response/sounding.h"

namespace tarnel::response {

class curves {
 public:
  // True when heard differs from the snapshot held (always for the first one); the tone
  // and shape are then rebuilt from it. Call before reading the accessors.
  bool update(const sounding& heard);

  const sounding& heard() const { return current_->heard; }
  const response::tone& tone() const { return current_->tone; }
  const waveShape& shape() const { return current_->shape; }

 private:
  struct built {
    explicit built(const sounding& s) : heard(s), tone(s.tone()), shape(s.shape()) {}
    sounding heard;
    response::tone tone;
    waveShape shape;
  };
  std::optional<built> current_;
};

}  // namespace tarnel::response
