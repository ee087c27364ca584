// A broken invariant; the text names the call and what was wrong with its answer.
#pragma once

#include <stdexcept>

namespace cli::stress {

class Violation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace cli::stress
