// The kit's EditorView: it takes the host's input, scales its content, and is resizable when
// its options give a constraint. Everything runs on the host's UI thread and takes no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/editorkit/kit.h"

namespace ui::editorkit {

class View final : public heddle::editor::EditorView {
 public:
  // Options left at zero take the kit's defaults.
  View(heddle::editor::EditorContext ctx, std::shared_ptr<Content> content, Options options);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  bool SupportsPlatform(EditorPlatform platform) override;
  heddle::Error Attach(EditorPlatform platform, uintptr_t parent) override;
  EditorSize InitialSize() override { return target_; }
  heddle::Error Resize(EditorSize size) override;
  void Remove() override;
  uintptr_t NativeWindow() const override { return win_ ? win_->Id() : 0; }
  int EventConnection() const override { return win_ ? win_->EventConnection() : -1; }
  void PumpEvents() override;

  bool Resizable() const override { return static_cast<bool>(opts_.constrain); }
  EditorSize ConstrainSize(EditorSize size) override;

  bool ScalesContent() const override { return true; }
  heddle::Error SetScaleFactor(float factor) override;

  bool OnFocus(bool focused) override;
  bool OnKey(EditorKey key, bool down) override;
  bool OnWheel(float distance) override;

 private:
  friend class Kit;

  void Tick();
  // Handles the window's queued events; false when they removed or replaced the window.
  bool PumpWindow();
  bool Handle(native::Window& from, native::Event event);
  // The synthetic events of host calls go the same way as the window's own.
  bool HandleSynthetic(const native::Event& event);
  void Flush();
  // The window holds no pixels of its own: what it lost comes again from the last frame.
  void PresentAgain();
  // The window's size in the pixels frames are painted in.
  pixels::Point FramePixels() const;
  void EndTracked();

  heddle::editor::EditorContext ctx_;
  std::shared_ptr<Content> content_;
  Options opts_;
  Kit kit_;
  std::shared_ptr<native::Window> win_;
  heddle::editor::StopFunc stop_;
  uint64_t gen_ = 0;  // counts attaches and removals
  bool dirty_ = false;
  bool pumping_ = false;  // the window's events are being pumped: paint once after them
  double scale_ = 1;
  EditorSize size_;    // the window's current size
  EditorSize target_;  // the size the view wants
  Frame frame_;
  std::vector<ParamDrag*> tracked_;
  pixels::Point pointer_;  // last pointer position in window pixels
};

}  // namespace ui::editorkit
