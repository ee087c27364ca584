/*
 * Forwards what the content asks for to the view and its window, which is null while detached and
 * so is tested before use.
 */
#include "ui/editorkit/kit.h"

#include <algorithm>

#include "ui/editorkit/view.h"

namespace ui::editorkit {

void Kit::Invalidate() {
  view_->dirty_ = true;
}

bool Kit::Capture() {
  return view_->win_ && view_->win_->Capture();
}

void Kit::ReleaseCapture() {
  if (view_->win_) view_->win_->ReleaseCapture();
}

void Kit::Track(ParamDrag& drag) {
  auto& tracked = view_->tracked_;
  // Entries stay in the list after a removal, so tracking the same drag on the next attach must
  // not add it again.
  if (std::find(tracked.begin(), tracked.end(), &drag) == tracked.end()) tracked.push_back(&drag);
}

std::shared_ptr<native::Window> Kit::Window() const {
  return view_->win_;
}

}  // namespace ui::editorkit
