// The screen's curves for the snapshot last seen; rebuilt only when a new snapshot differs.
#pragma once

#include <optional>

#include "tarnel/response/sounding.h"

namespace tarnel::response {

class Curves {
 public:
  // True when heard differs from the snapshot held (always for the first one); the tone
  // and shape are then rebuilt from it. Call before reading the accessors.
  bool Update(const Sounding& heard);

  const Sounding& Heard() const { return current_->heard; }
  const response::Tone& tone() const { return current_->tone; }
  const WaveShape& Shape() const { return current_->shape; }

 private:
  struct Built {
    explicit Built(const Sounding& s) : heard(s), tone(s.tone()), shape(s.Shape()) {}
    Sounding heard;
    response::Tone tone;
    WaveShape shape;
  };
  std::optional<Built> current_;
};

}  // namespace tarnel::response
