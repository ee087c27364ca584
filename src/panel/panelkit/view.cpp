#include "panel/panelkit/view.h"

#include <cmath>
#include <cstdio>

namespace panel::panelkit {

namespace native = ui::native;
using heddle::editor::EditorKey;

namespace {

// VST 3 key modifier bits.
constexpr int16_t hostShift = 1;
constexpr int16_t hostAlternate = 2;
constexpr int16_t hostCommand = 4;
constexpr int16_t hostControl = 8;

constexpr uint32_t noRawKey = 0xFFFF;

void logLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// VST 3 virtual key codes.
native::Key hostKey(int code) {
  switch (code) {
    case 1:
      return native::KeyBackspace;
    case 2:
      return native::KeyTab;
    case 4:
    case 19:
      return native::KeyEnter;
    case 6:
      return native::KeyEscape;
    case 7:
      return native::KeySpace;
    case 9:
      return native::KeyEnd;
    case 10:
      return native::KeyHome;
    case 11:
      return native::KeyLeft;
    case 12:
      return native::KeyUp;
    case 13:
      return native::KeyRight;
    case 14:
      return native::KeyDown;
    case 15:
      return native::KeyPageUp;
    case 16:
      return native::KeyPageDown;
    case 22:
      return native::KeyDelete;
    default:
      return native::KeyNone;
  }
}

gfx::Rectangle gfxRect(const native::Rectangle& r) {
  return {{r.Min.X, r.Min.Y}, {r.Max.X, r.Max.Y}};
}

}  // namespace

std::unique_ptr<heddle::editor::EditorView> NewEditor(heddle::editor::EditorContext context,
                                                      const Source& source, Layout layout) {
  auto params = std::make_shared<heddle::editor::EditorParameters>(context.Parameters);
  auto panel = New(std::move(params), source, std::move(layout));
  if (!panel) {
    logLine(panel.error().text());
    return nullptr;
  }
  ui::editorkit::Options options;
  options.Title = panel.value()->layout().Title;
  options.Input = native::InputKeyboard | native::InputKeyEquivalents;
  options.Scalable = true;
  options.BackingResolution = true;
  return ui::editorkit::New(std::move(context), std::make_shared<editor>(std::move(panel.value())),
                            std::move(options));
}

// Content side

heddle::editor::EditorSize editor::LogicalSize() {
  return {panel_->layout().Width, panel_->layout().Height};
}

void editor::Paint(ui::editorkit::Frame& frame) {
  ui::editorkit::Image& img = frame.RGBA;
  gfx::RGBA target = gfx::RGBA::Borrow(img.Pix.data(), img.Stride, gfxRect(img.Rect));
  panel_->Paint(target, std::min(frame.ScaleX, frame.ScaleY));
}

bool editor::Event(ui::editorkit::Kit&, const native::Event& event) {
  switch (event.Kind) {
    case native::EventKeyDown:
      nativeKeys_ = true;
      break;
    case native::EventFocusOut:
      nativeKeys_ = false;
      break;
    case native::EventKeyEquivalent: {
      const bool used = panel_->Event(event);
      nativeKeys_ = nativeKeys_ || used;
      return used;
    }
    default:
      break;
  }
  return panel_->Event(event);
}

void editor::Attached(ui::editorkit::Kit& kit) {
  kit_ = &kit;
  nativeKeys_ = false;
  kit.Track(panel_->Gesture());
  panel_->Attach(*this);
}

void editor::Detached(ui::editorkit::Kit&) {
  panel_->Detach();
}

void editor::Tick(ui::editorkit::Kit&) {
  panel_->Tick();
}

bool editor::HostKey(ui::editorkit::Kit&, EditorKey key, bool down) {
  // The window delivers keys itself once it has focus; the host's copy would act twice.
  if (!down || nativeKeys_) return false;
  return panel_->Event(hostEvent(key));
}

// Window side

std::shared_ptr<native::Window> editor::window() const {
  if (!kit_) return nullptr;
  std::shared_ptr<native::Window> w = kit_->Window();
  return w && !w->Closed() ? w : nullptr;
}

double editor::scale() const {
  const auto w = kit_ ? kit_->Window() : nullptr;
  if (!w) return 1;
  const int width = panel_->layout().Width;
  return double(w->Size().Width) / (width > 0 ? width : 1);
}

void editor::Invalidate() {
  if (kit_) kit_->Invalidate();
}

bool editor::Capture() {
  const auto w = window();
  return w && w->Capture();
}

void editor::ReleaseCapture() {
  if (const auto w = window()) w->ReleaseCapture();
}

void editor::Focus() {
  if (const auto w = window()) w->Focus();
}

void editor::RequestClipboardText() {
  if (const auto w = window()) w->RequestClipboardText();
}

void editor::SetClipboardText(std::string_view text) {
  const auto w = kit_ ? kit_->Window() : nullptr;
  if (!w) return;
  const heddle::Error err =
      w->Closed() ? heddle::Error::message("native: window closed") : w->SetClipboardText(text);
  if (err) logLine(heddle::format("panelkit: copy: %v", err));
}

bool editor::OpenList(double x, double y, double w, double h) {
  CloseList();
  const auto owner = window();
  if (!owner) return false;
  const double s = scale();
  native::PopupOptions options;
  options.At = {int(std::lround(x * s)), int(std::lround(y * s))};
  options.AtPointer = false;
  options.Size = {int32_t(std::ceil(w * s)), int32_t(std::ceil(h * s))};
  options.Title = panel_->layout().Title;
  options.Handler = [this](native::Window& from, const native::Event& event) {
    return listEvent(from, event);
  };
  auto popup = owner->OpenPopup(options);
  if (!popup) {
    logLine(heddle::format("panelkit: open a list: %v", popup.error()));
    return false;
  }
  popup_ = std::move(popup.value());
  InvalidateList();
  return true;
}

bool editor::listEvent(native::Window& from, const native::Event& event) {
  if (&from != popup_.get()) return false;
  native::Event e = event;
  const double s = scale();
  e.X /= s;
  e.Y /= s;
  return panel_->ListEvent(e);
}

void editor::InvalidateList() {
  const std::optional<double> width = panel_->ListWidth();
  if (!popup_ || !width) return;
  const native::Point size = popup_->BackingSize();
  if (size.X <= 0 || size.Y <= 0) return;
  if (frame_.Rect.Dx() != size.X || frame_.Rect.Dy() != size.Y) {
    frame_ = gfx::RGBA(gfx::Rectangle{{0, 0}, {size.X, size.Y}});
  }
  panel_->PaintList(frame_, size.X / *width);
  if (popup_ && !popup_->Closed()) {
    const native::Rectangle whole{{0, 0}, {size.X, size.Y}};
    (void)popup_->Present({frame_.Pix, frame_.Stride, whole}, whole);
  }
}

void editor::CloseList() {
  const std::shared_ptr<native::Window> popup = std::move(popup_);
  popup_.reset();
  if (popup && !popup->Closed()) popup->Close();
}

// Host keys

uint32_t hostCharacter(uint32_t character, int code) {
  uint32_t mapped = 0;
  if (code == 0) return character;
  if (code >= 24 && code <= 33) {
    mapped = '0' + (code - 24);
  } else if (code == 35) {
    mapped = '+';
  } else if (code == 37) {
    mapped = '-';
  } else if (code == 38) {
    mapped = '.';
  } else if (code >= 128 && code <= 137) {
    mapped = '0' + (code - 128);
  } else if (code >= 145 && code <= 170) {
    mapped = 'a' + (code - 145);
  } else {
    return 0;
  }
  return character != 0 ? character : mapped;
}

uint32_t rawLetter(uint32_t character) {
  uint32_t c = character;
  if (c >= 1 && c <= 26) c = 'a' + (c - 1);
  if (c >= 'A' && c <= 'Z') c += 32;
  return c >= 'a' && c <= 'z' ? c : noRawKey;
}

native::Event hostEvent(EditorKey key) {
  native::Event e;
  e.Kind = native::EventKeyDown;
  e.Key = hostKey(key.Code);
  e.RawKey = noRawKey;
  if (key.Modifiers & hostShift) e.Mods |= native::ModShift;
  if (key.Modifiers & hostAlternate) e.Mods |= native::ModAlt;
  if (key.Modifiers & (hostCommand | hostControl)) e.Mods |= native::ModControl;
  const uint32_t ch = hostCharacter(key.Character, key.Code);
  // A lone UTF-16 surrogate is no character.
  const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
  if (key.Code == 7) {
    e.Rune = ' ';
  } else if (ch >= 32 && !surrogate && (key.Modifiers & ~hostShift) == 0) {
    e.Rune = int32_t(ch);
  } else if (ch != 0 && (key.Modifiers & (hostCommand | hostControl))) {
    e.RawKey = rawLetter(ch);
  }
  return e;
}

}  // namespace panel::panelkit
