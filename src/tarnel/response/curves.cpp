#include "tarnel/response/curves.h"

namespace tarnel::response {

bool Curves::Update(const Sounding& heard) {
  if (current_ && current_->heard == heard) return false;
  current_.emplace(heard);
  return true;
}

}  // namespace tarnel::response
