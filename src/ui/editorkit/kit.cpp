#include "ui/editorkit/kit.h"

#include <algorithm>

#include "ui/editorkit/view.h"

namespace ui::editorkit {

Image Image::New(int width, int height) {
  Image img;
  img.stride = 4 * width;
  img.pix.assign(size_t(img.stride) * height, 0);
  img.rect = {{0, 0}, {width, height}};
  return img;
}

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
  if (std::find(tracked.begin(), tracked.end(), &drag) == tracked.end()) tracked.push_back(&drag);
}

std::shared_ptr<native::Window> Kit::Window() const {
  return view_->win_;
}

}  // namespace ui::editorkit
