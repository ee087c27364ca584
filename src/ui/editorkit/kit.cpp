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
  if (std::find(tracked.begin(), tracked.end(), &drag) == tracked.end()) tracked.push_back(&drag);
}

std::shared_ptr<native::Window> Kit::Window() const {
  return view_->win_;
}

std::unique_ptr<heddle::editor::EditorView> New(heddle::editor::EditorContext ctx,
                                                std::shared_ptr<Content> content, Options options) {
  if (!content) return nullptr;
  if (options.tick.count() <= 0) options.tick = kDefaultTick;
  if (options.min_scale <= 0) options.min_scale = 0.5;
  if (options.max_scale <= 0) options.max_scale = kDefaultMaxScale;
  if (options.constrain)
    return std::make_unique<ResizableView>(std::move(ctx), std::move(content), std::move(options));
  return std::make_unique<view>(std::move(ctx), std::move(content), std::move(options));
}

}  // namespace ui::editorkit
