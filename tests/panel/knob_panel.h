// A panel of eight flat knobs over a registry of eight parameters, with nothing but the
// panel toolkit's own painting.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "panel/panelkit/panel.h"

namespace knobpanel {

// Logical size; a frame to paint into needs these numbers times the scale.
inline constexpr int kPanelWidth = 768;
inline constexpr int kPanelHeight = 512;
inline constexpr int kKnobCount = 8;

// Dial i sits in a grid of four columns and two rows.
inline double KnobX(int i) {
  // Column centres are 96, 288, 480 and 672, which leaves 96 free at both sides of the 768 width.
  return 96 + 192.0 * (i % 4);
}
inline double KnobY(int i) {
  // The integer division picks the row: dial 6 gives 6 / 4 = 1, so y = 370.
  return 150 + 220.0 * (i / 4);
}

// Passes the panel's reads and edits straight to the registry. Gestures need no bookkeeping here,
// so beginning and ending an edit just succeed.
class RegistryParams final : public ui::editorkit::Params {
 public:
  explicit RegistryParams(std::shared_ptr<heddle::param::Registry> r) : registry_(std::move(r)) {}
  std::optional<double> Normalized(uint32_t id) const override {
    return registry_->GetNormalized(id);
  }
  heddle::Error BeginEdit(uint32_t) override { return {}; }
  heddle::Error PerformEdit(uint32_t id, double value) override {
    // id must name a registered parameter, since the result is dereferenced at once.
    registry_->Get(id)->SetNormalized(value);
    return {};
  }
  heddle::Error EndEdit(uint32_t) override { return {}; }

 private:
  std::shared_ptr<heddle::param::Registry> registry_;
};

// A window that does nothing: capture is granted, a list is refused and invalidation is ignored,
// so no repaint comes from here and a test paints by calling Paint itself.
class IdleWindow final : public panel::panelkit::Window {
 public:
  bool Capture() override { return true; }
  void CloseList() override {}
  void Focus() override {}
  void Invalidate() override {}
  void InvalidateList() override {}
  bool OpenList(double, double, double, double) override { return false; }
  void ReleaseCapture() override {}
  void RequestClipboardText() override {}
  void SetClipboardText(std::string_view) override {}
};

// Knob i: parameter i + 1, 0..10 with default i + 1, so that every value arc has a length.
struct KnobPanel {
  std::shared_ptr<heddle::param::Registry> registry = std::make_shared<heddle::param::Registry>();
  IdleWindow window;
  // Declared after window, so it is destroyed first and the panel never outlives the window it is
  // attached to.
  std::unique_ptr<panel::panelkit::Panel> panel;

  KnobPanel() {
    namespace pk = panel::panelkit;
    std::vector<std::shared_ptr<heddle::param::Parameter>> params;
    pk::Layout layout;
    layout.title = "Eight knobs";
    layout.width = kPanelWidth;
    layout.height = kPanelHeight;
    for (int i = 0; i < kKnobCount; ++i) {
      const uint32_t id = uint32_t(i + 1);
      auto built = heddle::param::Continuous(id, "Knob " + std::to_string(id))
                       .Range(0, 10)
                       .Default(i + 1)
                       .TryBuild();
      // Setup errors throw, so a test can't go on with a panel that lacks some of its knobs.
      if (built.err) throw std::runtime_error(built.err.Text());
      params.push_back(built.parameter);
      auto dial = std::make_shared<pk::Dial>();
      dial->id = id;
      dial->x = KnobX(i);
      dial->y = KnobY(i);
      dial->radius = 40;
      layout.controls.push_back(std::move(dial));
    }
    // The parameters go in before the panel is built, so that the ids named by the dials exist by
    // then.
    if (heddle::Error err = registry->Add(params)) throw std::runtime_error(err.Text());
    auto made = pk::BuildPanel(std::make_shared<RegistryParams>(registry),
                               pk::RegistrySource(*registry), std::move(layout));
    if (!made) throw std::runtime_error(made.error().Text());
    panel = std::move(made.value());
    panel->Attach(window);
  }
};

}  // namespace knobpanel
