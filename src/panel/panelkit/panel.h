// A declarative editor panel: parameter-bound widgets that drag, wheel, focus, take keys and
// typed values, and either paint themselves flat or hand their states to a skin.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/param/parameter.h"
#include "heddle/param/registry.h"
#include "panel/panelkit/canvas.h"
#include "panel/panelkit/entry.h"
#include "panel/panelkit/list.h"
#include "pixels/image.h"
#include "ui/editorkit/content.h"
#include "ui/editorkit/param_drag.h"
#include "ui/native/event.h"

namespace panel::panelkit {

struct Base;
class Widget;

// What every control shares: its parameter and optional hooks.
struct Common {
  uint32_t id = 0;    // parameter id
  std::string label;  // empty: the parameter's name
  std::function<bool()> enabled;
  // Normalized value to the value shown and compared; edits still write the normalized value.
  std::function<double(double)> value;
  // A function of the value alone: the panel keeps the text while the value stays.
  std::function<std::string(double)> format;
  // Typed text to a plain value.
  std::function<std::optional<double>(std::string_view)> parse;
  // When given, receives edits instead of the host.
  std::function<void(double)> edit;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual heddle::Result<std::unique_ptr<Widget>> Build(Base b) const = 0;
  virtual const Common& common() const = 0;
};

// A knob with a value field below it.
struct Dial final : Control, Common {
  double x = 0, y = 0;  // centre
  double radius = 0;    // 0: 24
  double value_y = 0;   // centre line of the value text; 0: y + radius + 14

  heddle::Result<std::unique_ptr<Widget>> Build(Base b) const override;
  const Common& common() const override { return *this; }
};

// Segmented buttons, one per choice.
struct Selector final : Control, Common {
  double x = 0, y = 0, w = 0;
  double label_x = 0;                // <= 0: no label
  std::vector<std::string> choices;  // empty: the parameter's own texts of each step
  double height = 0;                 // <= 0: 24

  heddle::Result<std::unique_ptr<Widget>> Build(Base b) const override;
  const Common& common() const override { return *this; }
};

// A drop-down button whose choices open in a popup list.
struct Choice final : Control, Common {
  double x = 0, y = 0, w = 0;
  double label_x = 0;
  std::vector<std::string> choices;

  heddle::Result<std::unique_ptr<Widget>> Build(Base b) const override;
  const Common& common() const override { return *this; }
};

// A value box with minus and plus arrows that repeat while held.
struct NumberField final : Control, Common {
  double x = 0, y = 0, w = 0;
  double label_x = 0;

  heddle::Result<std::unique_ptr<Widget>> Build(Base b) const override;
  const Common& common() const override { return *this; }
};

// A bar that shows a value no one edits, an output parameter's for instance, with its label
// and value text.
struct Meter final : Control, Common {
  double x = 0, y = 0, w = 0;
  double label_x = 0;

  heddle::Result<std::unique_ptr<Widget>> Build(Base b) const override;
  const Common& common() const override { return *this; }
};

// What the panel tells a skin about one widget.
struct State {
  uint32_t id = 0;
  double value = 0;  // the displayed value
  std::string text;  // the value text
  bool focused = false;
  bool disabled = false;
  bool typing = false;  // a text entry is open on it
  friend bool operator==(const State&, const State&) = default;
};

// Paints everything of a panel that has it.
class Skin {
 public:
  virtual ~Skin() = default;
  // Without changed, draws the whole picture. With it, image still holds the picture of the last
  // paint: only what differs need be drawn, and the device rectangles drawn are added to changed.
  virtual void Paint(pixels::RgbaView image, double scale, const std::vector<State>& states,
                     std::vector<pixels::Rect>* changed) = 0;
  // True: something animates, repaint.
  virtual bool Tick() = 0;
};

struct Layout {
  std::string title;
  int width = 0, height = 0;  // logical size
  std::vector<std::shared_ptr<const Control>> controls;
  std::shared_ptr<panelkit::Skin> skin;
};

// Where the panel finds the parameters its controls name.
class Source {
 public:
  virtual ~Source() = default;
  virtual std::shared_ptr<heddle::param::Parameter> Get(uint32_t id) const = 0;
};

class RegistrySource final : public Source {
 public:
  explicit RegistrySource(const heddle::param::Registry& registry) : registry_(registry) {}
  std::shared_ptr<heddle::param::Parameter> Get(uint32_t id) const override {
    return registry_.Get(id);
  }

 private:
  const heddle::param::Registry& registry_;
};

// What the panel needs of the window it lives in.
class Window {
 public:
  virtual ~Window() = default;
  virtual bool Capture() = 0;
  virtual void CloseList() = 0;
  virtual void Focus() = 0;
  virtual void Invalidate() = 0;
  virtual void InvalidateList() = 0;
  // Logical units of the panel; false when no popup could be opened.
  virtual bool OpenList(double x, double y, double w, double h) = 0;
  virtual void ReleaseCapture() = 0;
  // The text arrives later as a kEventClipboard.
  virtual void RequestClipboardText() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
};

// How a widget is drawn this time.
struct Look {
  double value = 0;  // displayed value
  bool focused = false;
  bool disabled = false;
  const Entry* typing = nullptr;  // the open entry when it belongs to this widget
  friend bool operator==(const Look&, const Look&) = default;
};

class Panel;

// Fails with "panelkit: %q has no parameter %d" for a control the source does not know, or with
// the first build error.
heddle::Result<std::unique_ptr<Panel>> BuildPanel(std::shared_ptr<ui::editorkit::Params> params,
                                                  const Source& source, Layout layout);

class Panel {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // Coordinates are logical. True when the event was used; false for every event while
  // detached.
  bool Event(const ui::native::Event& event);
  // Auto-repeat of held arrows, skin animation, and repaint requests when a look changed.
  void Tick();
  void Paint(pixels::RgbaView image, double scale);
  // Of an image that still holds the last paint's picture, draws only what changed and adds the
  // device rectangles drawn to changed.
  void Repaint(pixels::RgbaView image, double scale, std::vector<pixels::Rect>& changed);

  void Attach(Window& window);
  // Drops an open entry unapplied, ends a drag and closes a list.
  void Detach();

  // Events of the popup list window, in the list's logical units.
  bool ListEvent(const ui::native::Event& event);
  void PaintList(pixels::RgbaView image, double scale);
  // Logical width of the open list, or nothing.
  std::optional<double> ListWidth() const;

  const panelkit::Layout& Layout() const { return layout_; }
  // The one host gesture the panel runs; the kit ends it when pointer or focus is lost.
  ui::editorkit::ParamDrag& Gesture() { return drag_; }
  void SetClock(Clock now) { now_ = std::move(now); }

 private:
  friend heddle::Result<std::unique_ptr<Panel>> BuildPanel(std::shared_ptr<ui::editorkit::Params>,
                                                           const Source&, panelkit::Layout);
  friend class DialWidget;
  friend class SelectorWidget;
  friend class ChoiceWidget;
  friend class NumberFieldWidget;
  friend struct Entry;

  Panel(std::shared_ptr<ui::editorkit::Params> params, panelkit::Layout layout);

  using Instant = std::chrono::steady_clock::time_point;
  struct Hit {
    Widget* w = nullptr;
    int part = 0;
  };
  struct ClickRecord {
    Widget* w = nullptr;
    int part = 0;
    double x = 0, y = 0;
    Instant at;
  };
  struct ClosedRecord {
    Widget* w = nullptr;
    Instant at;
  };

  bool Attached(uint64_t counter) const { return window_ && attachment_ == counter; }
  void Invalidate();

  double value(const Widget& w) const;
  void Set(Widget& w, double v);
  bool Hold(Widget& w);
  void Change(double v);
  void release();
  // A drag step from old to v: cancels double-click detection, edits when the value moved.
  void Moved(double old, double v);
  Hit at(double x, double y) const;

  bool Press(const ui::native::Event& e);
  bool Doubled(Widget* w, int part, const ui::native::Event& e);
  bool Move(const ui::native::Event& e);
  bool Wheel(const ui::native::Event& e);
  bool Key(const ui::native::Event& e);
  bool Space(Widget& w);
  void NextFocus(bool back);
  bool KeyEquivalent(const ui::native::Event& e);
  void NudgeHeld(Widget& w);
  // Into out, whose capacity is kept.
  void Looks(std::vector<Look>& out) const;
  void States(const std::vector<Look>& painted, std::vector<State>& out) const;
  // changed: as for Skin::Paint.
  void Draw(pixels::RgbaView image, double scale, std::vector<pixels::Rect>* changed);

  // Text entry.
  void Open(Widget& w);
  void Apply();
  bool Typed(const ui::native::Event& e);
  bool ClipboardKey(uint32_t letter);

  // Popup list.
  void OpenList(Widget& of);
  void CloseList();
  void DismissList();
  void Choose(int i);
  bool ListKey(const ui::native::Event& e);

  panelkit::Layout layout_;
  std::shared_ptr<ui::editorkit::Params> params_;
  std::vector<std::unique_ptr<Widget>> widgets_;
  Window* window_ = nullptr;
  ui::editorkit::ParamDrag drag_;
  panelkit::Canvas canvas_, popup_;
  Clock now_;
  uint64_t attachment_ = 0;
  Widget* focus_ = nullptr;
  bool tabbed_ = false;
  Widget* held_ = nullptr;
  double raw_ = 0;
  double last_x_ = 0, last_y_ = 0;
  Instant repeat_;
  double step_ = 0;
  ClickRecord click_;
  std::optional<Entry> entry_;
  std::optional<List> list_;
  ClosedRecord closed_;
  std::optional<std::vector<Look>> painted_;
  // Kept across ticks and paints so that a settled panel allocates nothing.
  std::vector<Look> ticked_;
  std::vector<State> states_;
};

}  // namespace panel::panelkit
