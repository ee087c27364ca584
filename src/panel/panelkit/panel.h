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
#include "panel/gfx/image.h"
#include "panel/panelkit/canvas.h"
#include "panel/panelkit/entry.h"
#include "panel/panelkit/list.h"
#include "ui/editorkit/content.h"
#include "ui/editorkit/param_drag.h"
#include "ui/native/event.h"

namespace panel::panelkit {

struct base;
class widget;

// What every control shares: its parameter and optional hooks.
struct Common {
  uint32_t ID = 0;    // parameter id
  std::string Label;  // empty: the parameter's Name
  std::function<bool()> Enabled;
  // Normalized value to the value shown and compared; edits still write the normalized value.
  std::function<double(double)> Value;
  // A function of the value alone: the panel keeps the text while the value stays.
  std::function<std::string(double)> Format;
  // Typed text to a plain value.
  std::function<std::optional<double>(std::string_view)> Parse;
  // When given, receives edits instead of the host.
  std::function<void(double)> Edit;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual heddle::Result<std::unique_ptr<widget>> build(base b) const = 0;
  virtual const Common& common() const = 0;
};

// A knob with a value field below it.
struct Dial final : Control, Common {
  double X = 0, Y = 0;  // centre
  double Radius = 0;    // 0: 24
  double ValueY = 0;    // centre line of the value text; 0: Y + Radius + 14

  heddle::Result<std::unique_ptr<widget>> build(base b) const override;
  const Common& common() const override { return *this; }
};

// Segmented buttons, one per choice.
struct Selector final : Control, Common {
  double X = 0, Y = 0, W = 0;
  double LabelX = 0;                 // <= 0: no label
  std::vector<std::string> Choices;  // empty: the parameter's own texts of each step
  double Height = 0;                 // <= 0: 24

  heddle::Result<std::unique_ptr<widget>> build(base b) const override;
  const Common& common() const override { return *this; }
};

// A drop-down button whose choices open in a popup list.
struct Choice final : Control, Common {
  double X = 0, Y = 0, W = 0;
  double LabelX = 0;
  std::vector<std::string> Choices;

  heddle::Result<std::unique_ptr<widget>> build(base b) const override;
  const Common& common() const override { return *this; }
};

// A value box with minus and plus arrows that repeat while held.
struct NumberField final : Control, Common {
  double X = 0, Y = 0, W = 0;
  double LabelX = 0;

  heddle::Result<std::unique_ptr<widget>> build(base b) const override;
  const Common& common() const override { return *this; }
};

// What the panel tells a skin about one widget.
struct State {
  uint32_t ID = 0;
  double Value = 0;  // the displayed value
  std::string Text;  // the value text
  bool Focused = false;
  bool Disabled = false;
  bool Typing = false;  // a text entry is open on it
  friend bool operator==(const State&, const State&) = default;
};

// Paints everything of a panel that has it.
class Skin {
 public:
  virtual ~Skin() = default;
  virtual void Paint(gfx::RGBA& image, double scale, const std::vector<State>& states) = 0;
  // True: something animates, repaint.
  virtual bool Tick() = 0;
};

struct Layout {
  std::string Title;
  int Width = 0, Height = 0;  // logical size
  std::vector<std::shared_ptr<const Control>> Controls;
  std::shared_ptr<panelkit::Skin> Skin;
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
  // The text arrives later as an EventClipboard.
  virtual void RequestClipboardText() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
};

// How a widget is drawn this time.
struct look {
  double value = 0;  // displayed value
  bool focused = false;
  bool disabled = false;
  const entry* typing = nullptr;  // the open entry when it belongs to this widget
  friend bool operator==(const look&, const look&) = default;
};

class Panel;

// Fails with "panelkit: %q has no parameter %d" for a control the source does not know, or with
// the first build error.
heddle::Result<std::unique_ptr<Panel>> New(std::shared_ptr<ui::editorkit::Params> params,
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
  void Paint(gfx::RGBA& image, double scale);

  void Attach(Window& window);
  // Drops an open entry unapplied, ends a drag and closes a list.
  void Detach();

  // Events of the popup list window, in the list's logical units.
  bool ListEvent(const ui::native::Event& event);
  void PaintList(gfx::RGBA& image, double scale);
  // Logical width of the open list, or nothing.
  std::optional<double> ListWidth() const;

  const panelkit::Layout& layout() const { return layout_; }
  // The one host gesture the panel runs; the kit ends it when pointer or focus is lost.
  ui::editorkit::ParamDrag& Gesture() { return drag_; }
  void SetClock(Clock now) { now_ = std::move(now); }

 private:
  friend heddle::Result<std::unique_ptr<Panel>> New(std::shared_ptr<ui::editorkit::Params>,
                                                    const Source&, panelkit::Layout);
  friend class dial;
  friend class selector;
  friend class choice;
  friend class numberField;
  friend struct entry;

  Panel(std::shared_ptr<ui::editorkit::Params> params, panelkit::Layout layout);

  using instant = std::chrono::steady_clock::time_point;
  struct hit {
    widget* w = nullptr;
    int part = 0;
  };
  struct clickRecord {
    widget* w = nullptr;
    int part = 0;
    double x = 0, y = 0;
    instant at;
  };
  struct closedRecord {
    widget* w = nullptr;
    instant at;
  };

  bool attached(uint64_t counter) const { return window_ && attachment_ == counter; }
  void invalidate();

  double value(const widget& w) const;
  void set(widget& w, double v);
  bool hold(widget& w);
  void change(double v);
  void release();
  // A drag step from old to v: cancels double-click detection, edits when the value moved.
  void moved(double old, double v);
  hit at(double x, double y) const;

  bool press(const ui::native::Event& e);
  bool doubled(widget* w, int part, const ui::native::Event& e);
  bool move(const ui::native::Event& e);
  bool wheel(const ui::native::Event& e);
  bool key(const ui::native::Event& e);
  bool space(widget& w);
  void nextFocus(bool back);
  bool keyEquivalent(const ui::native::Event& e);
  void nudgeHeld(widget& w);
  // Into out, whose capacity is kept.
  void looks(std::vector<look>& out) const;
  void states(const std::vector<look>& painted, std::vector<State>& out) const;

  // Text entry.
  void open(widget& w);
  void apply();
  bool typed(const ui::native::Event& e);
  bool clipboardKey(uint32_t letter);

  // Popup list.
  void openList(widget& of);
  void closeList();
  void dismissList();
  void choose(int i);
  bool listKey(const ui::native::Event& e);

  panelkit::Layout layout_;
  std::shared_ptr<ui::editorkit::Params> params_;
  std::vector<std::unique_ptr<widget>> widgets_;
  Window* window_ = nullptr;
  ui::editorkit::ParamDrag drag_;
  panelkit::canvas canvas_, popup_;
  Clock now_;
  uint64_t attachment_ = 0;
  widget* focus_ = nullptr;
  bool tabbed_ = false;
  widget* held_ = nullptr;
  double raw_ = 0;
  double lastX_ = 0, lastY_ = 0;
  instant repeat_;
  double step_ = 0;
  clickRecord click_;
  std::optional<entry> entry_;
  std::optional<list> list_;
  closedRecord closed_;
  std::optional<std::vector<look>> painted_;
  // Kept across ticks and paints so that a settled panel allocates nothing.
  std::vector<look> ticked_;
  std::vector<State> states_;
};

}  // namespace panel::panelkit
