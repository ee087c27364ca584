// The kit's EditorView; everything runs on the host's UI thread and takes no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/editorkit/kit.h"

namespace ui::editorkit {

class view : public heddle::editor::EditorView,
             public heddle::editor::EditorInput,
             public heddle::editor::ScalableEditor {
 public:
  view(heddle::editor::EditorContext ctx, std::shared_ptr<Content> content, Options options);
  ~view() override;
  view(const view&) = delete;
  view& operator=(const view&) = delete;

  bool SupportsPlatform(EditorPlatform platform) override;
  heddle::Error Attach(EditorPlatform platform, uintptr_t parent) override;
  EditorSize InitialSize() override { return target_; }
  heddle::Error Resize(EditorSize size) override;
  void Remove() override;

  heddle::Error SetScaleFactor(float factor) override;

  void OnFocus(bool focused) override;
  bool OnKey(EditorKey key, bool down) override;
  bool OnWheel(float distance) override;

 protected:
  EditorSize Constrain(EditorSize size) const;

 private:
  friend class Kit;

  bool Resizable() const { return static_cast<bool>(opts_.constrain); }
  void Tick();
  bool Handle(native::Window& from, native::Event event);
  // The synthetic events of host calls go the same way as the window's own.
  bool HandleSynthetic(const native::Event& event);
  void Flush();
  void EndTracked();

  heddle::editor::EditorContext ctx_;
  std::shared_ptr<Content> content_;
  Options opts_;
  Kit kit_;
  std::shared_ptr<native::Window> win_;
  heddle::editor::StopFunc stop_;
  uint64_t gen_ = 0;  // counts attaches and removals
  bool dirty_ = false;
  double scale_ = 1;
  EditorSize size_;    // the window's current size
  EditorSize target_;  // the size the view wants
  Frame frame_;
  std::vector<ParamDrag*> tracked_;
  pixels::Point pointer_;  // last pointer position in window pixels
};

class ResizableView final : public view, public heddle::editor::ResizableEditor {
 public:
  using view::view;
  EditorSize ConstrainSize(EditorSize size) override { return Constrain(size); }
};

}  // namespace ui::editorkit
