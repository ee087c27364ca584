// The amp head's controls, their bindings and where they react.
#include <gtest/gtest.h>

#include <memory>

#include "editor_fixture.h"
#include "tarnel/editor/layout.h"

namespace {

namespace panelkit = panel::panelkit;
using editortest::Edit;
using editortest::Pointer;
using ui::native::kEventPointerDown;
using ui::native::kEventPointerUp;

struct DialCase {
  uint32_t id;
  const char* label;
  double x;
};

TEST(EditorLayout, SixDialsThenModelKeysThenStereoSwitch) {
  tarnel::Processor p;
  const panelkit::Layout l = tarnel::editor::Layout(p);
  EXPECT_EQ(l.title, "Tarnel");
  EXPECT_EQ(l.width, 768);
  EXPECT_EQ(l.height, 512);
  ASSERT_NE(l.skin, nullptr);
  ASSERT_EQ(l.controls.size(), 8u);

  const DialCase dials[] = {{1, "Drive", 93},      {2, "Bias", 209},      {3, "Output", 325},
                            {5, "Frequency", 441}, {6, "Resonance", 557}, {7, "Noise", 673}};
  for (int i = 0; i < 6; ++i) {
    const auto* d = dynamic_cast<const panelkit::Dial*>(l.controls[i].get());
    ASSERT_NE(d, nullptr) << "control " << i;
    EXPECT_EQ(d->id, dials[i].id);
    EXPECT_EQ(d->label, dials[i].label);
    EXPECT_EQ(d->x, dials[i].x);
    EXPECT_EQ(d->y, 270);
    EXPECT_EQ(d->radius, 40);
    EXPECT_EQ(d->value_y, 347);
    EXPECT_FALSE(d->enabled || d->parse || d->edit || d->value);
    EXPECT_TRUE(d->format);
  }

  const auto* model = dynamic_cast<const panelkit::Selector*>(l.controls[6].get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->id, 0u);
  EXPECT_EQ(model->x, 43);
  EXPECT_EQ(model->y, 408);
  EXPECT_EQ(model->w, 462);
  EXPECT_EQ(model->height, 42);
  EXPECT_LE(model->label_x, 0);
  EXPECT_EQ(model->choices, (std::vector<std::string>{"D.I.", "Spkr Sim", "Radio", "MB 1\"",
                                                      "MB 8\"", "4x12 ^", "4x12 >"}));

  const auto* route = dynamic_cast<const panelkit::Selector*>(l.controls[7].get());
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->id, 4u);
  EXPECT_EQ(route->x, 552);
  EXPECT_EQ(route->y, 406);
  EXPECT_EQ(route->w, 176);
  EXPECT_EQ(route->height, 46);
  EXPECT_LE(route->label_x, 0);
  EXPECT_EQ(route->choices, (std::vector<std::string>{"MONO", "STEREO"}));
  for (const auto* s : {model, route}) EXPECT_FALSE(s->enabled || s->parse || s->edit);
}

TEST(EditorLayout, SelectorsShowWholeModelsAndTheProcessSide) {
  tarnel::Processor p;
  const panelkit::Layout l = tarnel::editor::Layout(p);
  const auto& model = l.controls[6]->common();
  const auto& route = l.controls[7]->common();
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
  for (const ValueCase& c : models) EXPECT_EQ(model.value(c.normalized), c.shown) << c.normalized;
  const ValueCase routes[] = {{0, 0}, {0.49, 0}, {0.5, 0}, {0.51, 1}, {1, 1}};
  for (const ValueCase& c : routes) EXPECT_EQ(route.value(c.normalized), c.shown) << c.normalized;
}

// A panel over the processor's registry, attached to a window that grants everything.
struct AttachedPanel {
  tarnel::Processor p;
  std::shared_ptr<editortest::RegistryParams> params =
      std::make_shared<editortest::RegistryParams>(p);
  editortest::GrantingWindow window;
  std::unique_ptr<panelkit::Panel> panel;

  AttachedPanel() {
    auto built = panelkit::New(params, panelkit::RegistrySource(*p.GetParameters()),
                               tarnel::editor::Layout(p));
    if (!built) throw std::runtime_error(built.error().Text());
    panel = std::move(built.value());
    panel->Attach(window);
  }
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
  int clicks = 0;
};

TEST(EditorLayout, EachModelKeySelectsItsModel) {
  AttachedPanel a;
  for (int i = 6; i >= 0; --i) {
    const double centre = 44 + 66 * i + 32;
    EXPECT_EQ(a.Click(centre, 429),
              (std::vector<Edit>{{'b', 0, 0}, {'p', 0, i / 6.0}, {'e', 0, 0}}))
        << "key " << i;
    EXPECT_EQ(a.p.PlainAt(0, a.p.GetParameters()->Get(0)->GetNormalized()), i);
  }
  // The row spans 43..505 and 408..450.
  EXPECT_TRUE(a.Click(42, 429).empty());
  EXPECT_TRUE(a.Click(100, 407).empty());
  EXPECT_TRUE(a.Click(100, 451).empty());
}

TEST(EditorLayout, StereoSwitchHalvesSelectMonoAndStereo) {
  AttachedPanel a;
  EXPECT_EQ(a.Click(700, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 1}, {'e', 4, 0}}));
  EXPECT_EQ(a.Click(560, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 0}, {'e', 4, 0}}));
  EXPECT_EQ(a.Click(640, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 1}, {'e', 4, 0}}));
  EXPECT_EQ(a.Click(639, 429), (std::vector<Edit>{{'b', 4, 0}, {'p', 4, 0}, {'e', 4, 0}}));
  // The jewel at 538 is not clickable.
  EXPECT_TRUE(a.Click(538, 429).empty());
}

TEST(EditorLayout, KnobsReactWithin44UnitsAndDragUpwards) {
  AttachedPanel a;
  for (int i = 0; i < 6; ++i) {
    const double x = 93 + 116 * i;
    const uint32_t id = tarnel::editor::kKnobs[i].id;
    a.params->edits.clear();
    const double before = a.p.GetParameters()->Get(id)->GetNormalized();
    a.panel->Event(Pointer(kEventPointerDown, x + 43, 270));
    a.panel->Event(Pointer(ui::native::kEventPointerMove, x + 43, 250));
    a.panel->Event(Pointer(kEventPointerUp, x + 43, 250));
    // 200 units of travel sweep the range: 20 units up add 0.1.
    ASSERT_EQ(a.params->edits.size(), 3u) << "knob " << i;
    EXPECT_EQ(a.params->edits[0], (Edit{'b', id, 0}));
    EXPECT_NEAR(a.params->edits[1].value, std::min(before + 0.1, 1.0), 1e-12);
    EXPECT_EQ(a.params->edits[2], (Edit{'e', id, 0}));
    // Outside the ring, and in the value field (which opens a text entry), nothing is edited.
    EXPECT_TRUE(a.Click(x + 45, 270).empty()) << "knob " << i;
    EXPECT_TRUE(a.Click(x - 47, 346).empty()) << "knob " << i;
    a.panel->Detach();  // drops the entry unapplied
    a.panel->Attach(a.window);
  }
}

}  // namespace
