// A panel as the plug-in's editor: the editor kit's content and the panel's window at once,
// with the keys a host forwards through its plug view.
#pragma once

#include <cstdint>
#include <memory>

#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "panel/panelkit/panel.h"
#include "pixels/image.h"
#include "ui/editorkit/kit.h"
#include "ui/native/native.h"

namespace panel::panelkit {

// The kit's view over a panel of the layout; null, after writing the layout's error to the
// process log, when the panel cannot be built.
std::unique_ptr<heddle::editor::EditorView> PanelEditor(heddle::editor::EditorContext context,
                                                        const Source& source, Layout layout);

class Editor final : public ui::editorkit::Content, public Window {
 public:
  explicit Editor(std::unique_ptr<Panel> panel) : panel_(std::move(panel)) {}

  heddle::editor::EditorSize LogicalSize() override;
  void Paint(ui::editorkit::Frame& frame) override;
  bool Event(ui::editorkit::Kit& kit, const ui::native::Event& event) override;
  void Attached(ui::editorkit::Kit& kit) override;
  void Detached(ui::editorkit::Kit& kit) override;
  void Tick(ui::editorkit::Kit& kit) override;
  bool HostKey(ui::editorkit::Kit& kit, heddle::editor::EditorKey key, bool down) override;

  bool Capture() override;
  void CloseList() override;
  void Focus() override;
  void Invalidate() override;
  void InvalidateList() override;
  bool OpenList(double x, double y, double w, double h) override;
  void ReleaseCapture() override;
  void RequestClipboardText() override;
  void SetClipboardText(std::string_view text) override;

 private:
  // The editor window, when it is open and not closed.
  std::shared_ptr<ui::native::Window> Window() const;
  // Window pixels per logical unit.
  double Scale() const;
  bool ListEvent(ui::native::Window& from, const ui::native::Event& event);

  std::unique_ptr<Panel> panel_;
  ui::editorkit::Kit* kit_ = nullptr;
  std::shared_ptr<ui::native::Window> popup_;
  pixels::RgbaImage frame_;   // the popup's pixels
  bool native_keys_ = false;  // the window delivered a key press since it last lost focus
};

// A key the host forwarded, as the toolkit's key-down event.
ui::native::Event HostEvent(heddle::editor::EditorKey key);
// The raw letter a Command chord names: a to z, else 0xFFFF.
uint32_t RawLetter(uint32_t character);

}  // namespace panel::panelkit
