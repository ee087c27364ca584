/*
 * Joins a panel to the editor kit in both directions. Kit calls for painting, events and ticks go
 * down into the panel, and the panel's requests for capture, focus, clipboard and popup lists come
 * back through the Window methods to the native window. Attached must store the kit before the
 * panel is attached, because those requests find their window through it. The open list is a
 * second native window whose events and painting take their own path, in the list's logical units.
 */
#include "panel/panelkit/view.h"

#include <cmath>
#include <cstdio>

#include "ui/editorkit/view.h"

namespace panel::panelkit {

namespace native = ui::native;
namespace editor = heddle::editor;
using heddle::editor::EditorKey;

namespace {

// Lies outside a to z, so it can never match a letter chord.
constexpr uint32_t kNoRawKey = 0xFFFF;
// Either names a chord; the toolkit knows only Control.
constexpr uint8_t kCommandOrControl = editor::kModifierCommand | editor::kModifierControl;

void LogLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Keys without a counterpart become kKeyNone; HostEvent can still give such an event a rune or a
// raw letter.
native::Key HostKey(editor::Key key) {
  switch (key) {
    case editor::Key::kBackspace:
      return native::kKeyBackspace;
    case editor::Key::kTab:
      return native::kKeyTab;
    case editor::Key::kEnter:
      return native::kKeyEnter;
    case editor::Key::kEscape:
      return native::kKeyEscape;
    case editor::Key::kSpace:
      return native::kKeySpace;
    case editor::Key::kEnd:
      return native::kKeyEnd;
    case editor::Key::kHome:
      return native::kKeyHome;
    case editor::Key::kLeft:
      return native::kKeyLeft;
    case editor::Key::kUp:
      return native::kKeyUp;
    case editor::Key::kRight:
      return native::kKeyRight;
    case editor::Key::kDown:
      return native::kKeyDown;
    case editor::Key::kPageUp:
      return native::kKeyPageUp;
    case editor::Key::kPageDown:
      return native::kKeyPageDown;
    case editor::Key::kDelete:
      return native::kKeyDelete;
    default:
      return native::kKeyNone;
  }
}

}  // namespace

std::unique_ptr<heddle::editor::EditorView> PanelEditor(heddle::editor::EditorContext context,
                                                        const Source& source, Layout layout) {
  // The panel gets the parameters before the context is moved into the view, and the title is read
  // below before the panel itself is moved.
  auto panel = BuildPanel(context.parameters, source, std::move(layout));
  if (!panel) {
    LogLine(panel.error().Text());
    return nullptr;
  }
  ui::editorkit::Options options;
  options.title = panel.value()->Layout().title;
  options.input = native::kInputKeyboard | native::kInputKeyEquivalents;
  options.scalable = true;
  options.backing_resolution = true;
  return std::make_unique<ui::editorkit::View>(
      std::move(context), std::make_shared<Editor>(std::move(panel.value())), std::move(options));
}

// Content side

heddle::editor::EditorSize Editor::LogicalSize() {
  return {panel_->Layout().width, panel_->Layout().height};
}

void Editor::Paint(ui::editorkit::Frame& frame) {
  // The smaller factor keeps the whole panel inside the frame when the two directions are scaled
  // differently.
  const double scale = std::min(frame.scale_x, frame.scale_y);
  if (!frame.kept) {
    panel_->Paint(frame.rgba, scale);
    return;
  }
  // Repaint only adds rectangles, so leftovers of an earlier frame have to go first.
  frame.changed.clear();
  panel_->Repaint(frame.rgba, scale, frame.changed);
}

// Notes whether the window delivers keys itself, which decides if HostKey passes the host's keys
// on. A key press sets the flag even when the panel has no use for it, a key equivalent only when
// it was used, and loss of focus clears it.
bool Editor::Event(ui::editorkit::Kit&, const native::Event& event) {
  switch (event.kind) {
    case native::kEventKeyDown:
      native_keys_ = true;
      break;
    case native::kEventFocusOut:
      native_keys_ = false;
      break;
    case native::kEventKeyEquivalent: {
      const bool used = panel_->Event(event);
      native_keys_ = native_keys_ || used;
      return used;
    }
    default:
      break;
  }
  return panel_->Event(event);
}

void Editor::Attached(ui::editorkit::Kit& kit) {
  kit_ = &kit;
  native_keys_ = false;
  kit.Track(panel_->Gesture());
  panel_->Attach(*this);
}

void Editor::Detached(ui::editorkit::Kit&) {
  panel_->Detach();
}

void Editor::Tick(ui::editorkit::Kit&) {
  panel_->Tick();
}

bool Editor::HostKey(ui::editorkit::Kit&, EditorKey key, bool down) {
  // The window delivers keys itself once it has focus; the host's copy would act twice.
  if (!down || native_keys_) return false;
  return panel_->Event(HostEvent(key));
}

// Window side

std::shared_ptr<native::Window> Editor::Window() const {
  // The shared pointer keeps the window alive while the caller works with it.
  if (!kit_) return nullptr;
  std::shared_ptr<native::Window> w = kit_->Window();
  return w && !w->Closed() ? w : nullptr;
}

double Editor::Scale() const {
  const auto w = kit_ ? kit_->Window() : nullptr;
  if (!w) return 1;
  const int width = panel_->Layout().width;
  // A window 800 pixels wide over a layout of 400 gives 2. A layout without width counts as 1
  // wide, which avoids a division by zero.
  return double(w->Size().width) / (width > 0 ? width : 1);
}

void Editor::Invalidate() {
  if (kit_) kit_->Invalidate();
}

bool Editor::Capture() {
  const auto w = Window();
  return w && w->Capture();
}

void Editor::ReleaseCapture() {
  if (const auto w = Window()) w->ReleaseCapture();
}

void Editor::Focus() {
  if (const auto w = Window()) w->Focus();
}

void Editor::RequestClipboardText() {
  if (const auto w = Window()) w->RequestClipboardText();
}

void Editor::SetClipboardText(std::string_view text) {
  // Asks the kit directly instead of through Window(), so that a copy into a closed window is
  // logged and not silently dropped.
  const auto w = kit_ ? kit_->Window() : nullptr;
  if (!w) return;
  const heddle::Error err =
      w->Closed() ? heddle::Error::Message("native: window closed") : w->SetClipboardText(text);
  if (err) LogLine(heddle::Format("panelkit: copy: %v", err));
}

bool Editor::OpenList(double x, double y, double w, double h) {
  // There is one popup at most: an earlier list goes even if the new one then fails to open.
  CloseList();
  const auto owner = Window();
  if (!owner) return false;
  const double s = Scale();
  native::PopupOptions options;
  options.at = {int(std::lround(x * s)), int(std::lround(y * s))};
  options.at_pointer = false;
  // Sizes round up so that the last row and column are not cut: 100.5 units at scale 1.25 are
  // 125.6 pixels, hence 126.
  options.size = {int32_t(std::ceil(w * s)), int32_t(std::ceil(h * s))};
  options.title = panel_->Layout().title;
  options.handler = [this](native::Window& from, const native::Event& event) {
    return ListEvent(from, event);
  };
  auto popup = owner->OpenPopup(options);
  if (!popup) {
    LogLine(heddle::Format("panelkit: open a list: %v", popup.error()));
    return false;
  }
  // Must be stored before InvalidateList, which draws nothing without a popup.
  popup_ = std::move(popup.value());
  InvalidateList();
  return true;
}

bool Editor::ListEvent(native::Window& from, const native::Event& event) {
  // Events of a list already closed or replaced are refused, as are those sent before OpenList has
  // stored the popup.
  if (&from != popup_.get()) return false;
  native::Event e = event;
  // Divides by the scale OpenList multiplied with, which brings the pointer back to the list's
  // logical units.
  const double s = Scale();
  e.x /= s;
  e.y /= s;
  return panel_->ListEvent(e);
}

void Editor::InvalidateList() {
  const std::optional<double> width = panel_->ListWidth();
  if (!popup_ || !width) return;
  const pixels::Point size = popup_->BackingSize();
  if (size.x <= 0 || size.y <= 0) return;
  const pixels::Rect whole{{0, 0}, size};
  if (frame_.Bounds() != whole) frame_ = pixels::RgbaImage(whole);
  // The scale comes from the popup's real pixels, not the editor's: 300 pixels for a list 150 wide
  // give 2.
  panel_->PaintList(frame_, size.x / *width);
  if (popup_ && !popup_->Closed()) (void)popup_->Present(frame_, whole);
}

void Editor::CloseList() {
  // The member is emptied before the window closes, so events raised by Close no longer match a
  // popup and a nested CloseList does nothing. The local pointer keeps the window alive until
  // then.
  const std::shared_ptr<native::Window> popup = std::move(popup_);
  popup_.reset();
  if (popup && !popup->Closed()) popup->Close();
}

// Host keys

uint32_t RawLetter(uint32_t character) {
  uint32_t c = character;
  // Control chords can arrive as control codes: 3 becomes c, as does a capital C, while a digit
  // ends as kNoRawKey.
  if (c >= 1 && c <= 26) c = 'a' + (c - 1);
  if (c >= 'A' && c <= 'Z') c += 32;
  return c >= 'a' && c <= 'z' ? c : kNoRawKey;
}

native::Event HostEvent(EditorKey key) {
  native::Event e;
  e.kind = native::kEventKeyDown;
  e.key = HostKey(key.key);
  e.raw_key = kNoRawKey;
  if (key.modifiers & editor::kModifierShift) e.mods |= native::kModShift;
  if (key.modifiers & editor::kModifierAlt) e.mods |= native::kModAlt;
  if (key.modifiers & kCommandOrControl) e.mods |= native::kModControl;
  const char32_t ch = key.character;
  if (key.key == editor::Key::kSpace) {
    // Space gives its rune under any modifiers; other characters do so only when no modifier but
    // Shift is held.
    e.rune = ' ';
  } else if (ch >= 32 && (key.modifiers & ~editor::kModifierShift) == 0) {
    e.rune = int32_t(ch);
  } else if (ch != 0 && (key.modifiers & kCommandOrControl)) {
    // Command or Control with C gives raw letter c and no rune, so the chord does not also type a
    // letter.
    e.raw_key = RawLetter(ch);
  }
  return e;
}

}  // namespace panel::panelkit
