// Where the amp head's controls react, and which parameter each of them edits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>

#include "editor_fixture.h"
#include "tarnel/editor/amp_head_geometry.h"
#include "tarnel/editor/layout.h"
#include "tarnel/readout_of.h"

namespace {

namespace panelkit = panel::panelkit;
using editortest::Edit;
using editortest::Pointer;
using tarnel::Control;
using tarnel::Id;
using ui::native::kEventPointerDown;
using ui::native::kEventPointerMove;
using ui::native::kEventPointerUp;

// A panel over the processor's registry, attached to a window that grants everything.
struct AttachedPanel {
  tarnel::AmpProcessor p;
  std::shared_ptr<editortest::RegistryParams> params =
      std::make_shared<editortest::RegistryParams>(p);
  editortest::GrantingWindow window;
  std::unique_ptr<panelkit::Panel> panel;

  AttachedPanel() {
    auto built = panelkit::BuildPanel(params, panelkit::RegistrySource(*p.GetParameters()),
                                      tarnel::editor::Layout(tarneltest::ReadoutOf(p), "Tarnel"));
    if (!built) throw std::runtime_error(built.error().Text());
    panel = std::move(built.value());
    panel->Attach(window);
  }
  double Normalized(Control c) { return p.GetParameters()->Get(Id(c))->GetNormalized(); }
  // A click; returns the gestures it caused.
  std::vector<Edit> Click(double x, double y) {
    params->edits.clear();
    panel->Event(Pointer(kEventPointerDown, x, y));
    panel->Event(Pointer(kEventPointerUp, x, y));
    // Keep later clicks from counting as double clicks.
    panel->SetClock([n = clicks += 1] {
      return std::chrono::steady_clock::time_point(std::chrono::seconds(10 * n));
    });
    return params->edits;
  }
  // Presses at (x, y) and drags 20 units up; returns the gestures.
  std::vector<Edit> DragUp(double x, double y) {
    params->edits.clear();
    panel->Event(Pointer(kEventPointerDown, x, y));
    panel->Event(Pointer(kEventPointerMove, x, y - 20));
    panel->Event(Pointer(kEventPointerUp, x, y - 20));
    return params->edits;
  }
  int clicks = 0;
};

TEST(EditorLayout, TitleAndSizeOfTheWindow) {
  tarnel::AmpProcessor p;
  const panelkit::Layout l = tarnel::editor::Layout(tarneltest::ReadoutOf(p), "Tarnel");
  EXPECT_EQ(l.title, "Tarnel");
  EXPECT_EQ(l.width, 768);
  EXPECT_EQ(l.height, 512);
  ASSERT_NE(l.skin, nullptr);
}

// Every control appears once; each knob is labelled with its parameter's name (less the HPF of
// the two filter controls) and the keys offer what the host texts name.
TEST(EditorLayout, EachParameterHasOneControlThatNamesIt) {
  tarnel::AmpProcessor p;
  const panelkit::Layout l = tarnel::editor::Layout(tarneltest::ReadoutOf(p), "Tarnel");
  std::set<uint32_t> ids;
  for (const auto& control : l.controls) {
    const panelkit::Common& c = control->common();
    EXPECT_TRUE(ids.insert(c.id).second) << "control " << c.id << " twice";
    const heddle::param::Parameter& param = *p.GetParameters()->Get(c.id);
    if (const auto* dial = dynamic_cast<const panelkit::Dial*>(control.get())) {
      EXPECT_TRUE(param.name == dial->label || param.name == "HPF " + dial->label)
          << dial->label << " turns " << param.name;
    } else if (const auto* keys = dynamic_cast<const panelkit::Selector*>(control.get())) {
      const size_t n = keys->choices.size();
      ASSERT_GE(n, 2u);
      for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(keys->choices[i], param.FormatValue(double(i) / double(n - 1))) << param.name;
    } else {
      ADD_FAILURE() << "control " << c.id << " is neither a knob nor a row of keys";
    }
  }
  EXPECT_EQ(ids.size(), size_t(tarnel::kControlCount));
}

TEST(EditorLayout, SelectorsShowWholeModelsAndTheProcessSide) {
  tarnel::AmpProcessor p;
  struct ValueCase {
    double normalized, shown;
  };
  const ValueCase models[] = {{0, 0},
                              {1.0 / 6, 1.0 / 6},
                              {2.0 / 6, 2.0 / 6},
                              {2.5 / 6, 2.0 / 6},
                              {3.5 / 6, 4.0 / 6},
                              {0.99, 1},
                              {1, 1}};
  for (const ValueCase& c : models)
    EXPECT_EQ(tarnel::editor::ModelValue(*tarneltest::ReadoutOf(p), c.normalized), c.shown)
        << c.normalized;
  const ValueCase routes[] = {{0, 0}, {0.49, 0}, {0.5, 0}, {0.51, 1}, {1, 1}};
  for (const ValueCase& c : routes)
    EXPECT_EQ(tarnel::editor::ProcessValue(*tarneltest::ReadoutOf(p), c.normalized), c.shown)
        << c.normalized;
}

// A click anywhere on a drawn key selects its model; the gaps outside the row do nothing.
TEST(EditorLayout, EachModelKeySelectsItsModel) {
  using tarnel::editor::KeyX;
  using tarnel::editor::kKeyHeight;
  using tarnel::editor::kKeyWidth;
  using tarnel::editor::kKeyY;
  AttachedPanel a;
  for (int i = 6; i >= 0; --i) {
    const double points[][2] = {{KeyX(i) + kKeyWidth / 2, kKeyY + kKeyHeight / 2},
                                {KeyX(i) + 0.5, kKeyY + 0.5},
                                {KeyX(i) + kKeyWidth - 0.5, kKeyY + kKeyHeight - 0.5}};
    for (const auto& [x, y] : points) {
      a.p.GetParameters()->Get(Id(Control::kModel))->SetNormalized(i == 0 ? 1 : 0);
      EXPECT_EQ(a.Click(x, y), (std::vector<Edit>{{'b', 0, 0}, {'p', 0, i / 6.0}, {'e', 0, 0}}))
          << "key " << i << " at " << x << ", " << y;
      EXPECT_EQ(tarneltest::ReadoutOf(a.p)->PlainAt(Control::kModel, a.Normalized(Control::kModel)),
                i);
    }
  }
  EXPECT_TRUE(a.Click(KeyX(0) - 2, 429).empty());
  EXPECT_TRUE(a.Click(KeyX(6) + kKeyWidth + 2, 429).empty());
  EXPECT_TRUE(a.Click(100, kKeyY - 1).empty());
  EXPECT_TRUE(a.Click(100, kKeyY + kKeyHeight + 1).empty());
}

TEST(EditorLayout, StereoSwitchHalvesSelectMonoAndStereo) {
  AttachedPanel a;
  EXPECT_EQ(a.Click(700, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 1}, {'e', 4, 0}}));
  EXPECT_EQ(a.Click(560, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 0}, {'e', 4, 0}}));
  EXPECT_EQ(a.Click(640, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 1}, {'e', 4, 0}}));
  EXPECT_EQ(a.Click(639, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 0}, {'e', 4, 0}}));
  // The jewel lamp is not clickable.
  EXPECT_TRUE(a.Click(tarnel::editor::kJewelX, tarnel::editor::kSwitchY).empty());
}

// Every point of a drawn knob, out to the tip of its pointer, grabs the knob, and dragging up
// turns it up; just outside, and on its printed value (which opens a text entry), nothing is
// edited.
TEST(EditorLayout, KnobsReactOverTheirWholePictureAndDragUpwards) {
  using tarnel::editor::kKnobY;
  using tarnel::editor::kPointerHeight;
  using tarnel::editor::kPointerPivot;
  using tarnel::editor::kValueY;
  const double tip = kPointerHeight * kPointerPivot;  // the pointer's reach from the pivot
  AttachedPanel a;
  for (int i = 0; i < tarnel::editor::kKnobCount; ++i) {
    const double x = tarnel::editor::KnobX(i);
    const Control c = tarnel::editor::kKnobs[i].control;
    const uint32_t id = Id(c);
    for (int k = 0; k < 12; ++k) {
      const double angle = k * std::numbers::pi / 6;
      for (double r : {0.0, tip}) {
        a.p.GetParameters()->Get(id)->SetNormalized(0.5);
        const std::vector<Edit> edits =
            a.DragUp(x + r * std::sin(angle), kKnobY - r * std::cos(angle));
        // 200 units of travel sweep the range: 20 units up add 0.1.
        ASSERT_EQ(edits.size(), 3u) << "knob " << i << " at radius " << r << ", angle " << k;
        EXPECT_EQ(edits[0], (Edit{'b', id, 0}));
        EXPECT_EQ(edits[1].id, id);
        EXPECT_NEAR(edits[1].value, 0.6, 1e-12);
        EXPECT_EQ(edits[2], (Edit{'e', id, 0}));
      }
    }
    EXPECT_TRUE(a.Click(x + 45, kKnobY).empty()) << "knob " << i;
    EXPECT_TRUE(a.Click(x - 47, kValueY - 1).empty()) << "knob " << i;
    a.panel->Detach();  // drops the entry unapplied
    a.panel->Attach(a.window);
  }
}

}  // namespace
