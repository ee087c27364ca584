// The amp head's controls, their bindings and where they react.
#include <gtest/gtest.h>

#include <memory>

#include "editor_fixture.h"
#include "tarnel/editor/layout.h"

namespace {

namespace panelkit = panel::panelkit;
using editortest::edit;
using editortest::pointer;
using ui::native::EventPointerDown;
using ui::native::EventPointerUp;

struct dialCase {
  uint32_t id;
  const char* label;
  double x;
};

TEST(EditorLayout, SixDialsThenModelKeysThenStereoSwitch) {
  tarnel::processor p;
  const panelkit::Layout l = tarnel::editor::layout(p);
  EXPECT_EQ(l.Title, "Tarnel");
  EXPECT_EQ(l.Width, 768);
  EXPECT_EQ(l.Height, 512);
  ASSERT_NE(l.Skin, nullptr);
  ASSERT_EQ(l.Controls.size(), 8u);

  const dialCase dials[] = {{1, "Drive", 93},      {2, "Bias", 209},      {3, "Output", 325},
                            {5, "Frequency", 441}, {6, "Resonance", 557}, {7, "Noise", 673}};
  for (int i = 0; i < 6; ++i) {
    const auto* d = dynamic_cast<const panelkit::Dial*>(l.Controls[i].get());
    ASSERT_NE(d, nullptr) << "control " << i;
    EXPECT_EQ(d->ID, dials[i].id);
    EXPECT_EQ(d->Label, dials[i].label);
    EXPECT_EQ(d->X, dials[i].x);
    EXPECT_EQ(d->Y, 270);
    EXPECT_EQ(d->Radius, 40);
    EXPECT_EQ(d->ValueY, 347);
    EXPECT_FALSE(d->Enabled || d->Parse || d->Edit || d->Value);
    EXPECT_TRUE(d->Format);
  }

  const auto* model = dynamic_cast<const panelkit::Selector*>(l.Controls[6].get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->ID, 0u);
  EXPECT_EQ(model->X, 43);
  EXPECT_EQ(model->Y, 408);
  EXPECT_EQ(model->W, 462);
  EXPECT_EQ(model->Height, 42);
  EXPECT_LE(model->LabelX, 0);
  EXPECT_EQ(model->Choices, (std::vector<std::string>{"D.I.", "Spkr Sim", "Radio", "MB 1\"",
                                                      "MB 8\"", "4x12 ^", "4x12 >"}));

  const auto* route = dynamic_cast<const panelkit::Selector*>(l.Controls[7].get());
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->ID, 4u);
  EXPECT_EQ(route->X, 552);
  EXPECT_EQ(route->Y, 406);
  EXPECT_EQ(route->W, 176);
  EXPECT_EQ(route->Height, 46);
  EXPECT_LE(route->LabelX, 0);
  EXPECT_EQ(route->Choices, (std::vector<std::string>{"MONO", "STEREO"}));
  for (const auto* s : {model, route}) EXPECT_FALSE(s->Enabled || s->Parse || s->Edit);
}

TEST(EditorLayout, SelectorsShowWholeModelsAndTheProcessSide) {
  tarnel::processor p;
  const panelkit::Layout l = tarnel::editor::layout(p);
  const auto& model = l.Controls[6]->common();
  const auto& route = l.Controls[7]->common();
  struct valueCase {
    double normalized, shown;
  };
  const valueCase models[] = {{0, 0},
                              {1.0 / 6, 1.0 / 6},
                              {2.0 / 6, 2.0 / 6},
                              {2.5 / 6, 2.0 / 6},
                              {3.5 / 6, 4.0 / 6},
                              {0.99, 1},
                              {1, 1}};
  for (const valueCase& c : models) EXPECT_EQ(model.Value(c.normalized), c.shown) << c.normalized;
  const valueCase routes[] = {{0, 0}, {0.49, 0}, {0.5, 0}, {0.51, 1}, {1, 1}};
  for (const valueCase& c : routes) EXPECT_EQ(route.Value(c.normalized), c.shown) << c.normalized;
}

// A panel over the processor's registry, attached to a window that grants everything.
struct attachedPanel {
  tarnel::processor p;
  std::shared_ptr<editortest::registryParams> params =
      std::make_shared<editortest::registryParams>(p);
  editortest::grantingWindow window;
  std::unique_ptr<panelkit::Panel> panel;

  attachedPanel() {
    auto built = panelkit::New(params, panelkit::RegistrySource(*p.GetParameters()),
                               tarnel::editor::layout(p));
    if (!built) throw std::runtime_error(built.error().text());
    panel = std::move(built.value());
    panel->Attach(window);
  }
  // A click; returns the gestures it caused.
  std::vector<edit> click(double x, double y) {
    params->edits.clear();
    panel->Event(pointer(EventPointerDown, x, y));
    panel->Event(pointer(EventPointerUp, x, y));
    // Keep later clicks from counting as double clicks.
    panel->SetClock([n = clicks += 1] {
      return std::chrono::steady_clock::time_point(std::chrono::seconds(10 * n));
    });
    return params->edits;
  }
  int clicks = 0;
};

TEST(EditorLayout, EachModelKeySelectsItsModel) {
  attachedPanel a;
  for (int i = 6; i >= 0; --i) {
    const double centre = 44 + 66 * i + 32;
    EXPECT_EQ(a.click(centre, 429),
              (std::vector<edit>{{'b', 0, 0}, {'p', 0, i / 6.0}, {'e', 0, 0}}))
        << "key " << i;
    EXPECT_EQ(a.p.plainAt(0, a.p.GetParameters()->Get(0)->GetNormalized()), i);
  }
  // The row spans 43..505 and 408..450.
  EXPECT_TRUE(a.click(42, 429).empty());
  EXPECT_TRUE(a.click(100, 407).empty());
  EXPECT_TRUE(a.click(100, 451).empty());
}

TEST(EditorLayout, StereoSwitchHalvesSelectMonoAndStereo) {
  attachedPanel a;
  EXPECT_EQ(a.click(700, 429), (std::vector<edit>{{'b', 4, 0}, {'p', 4, 1}, {'e', 4, 0}}));
  EXPECT_EQ(a.click(560, 429), (std::vector<edit>{{'b', 4, 0}, {'p', 4, 0}, {'e', 4, 0}}));
  EXPECT_EQ(a.click(640, 429), (std::vector<edit>{{'b', 4, 0}, {'p', 4, 1}, {'e', 4, 0}}));
  EXPECT_EQ(a.click(639, 429), (std::vector<edit>{{'b', 4, 0}, {'p', 4, 0}, {'e', 4, 0}}));
  // The jewel at 538 is not clickable.
  EXPECT_TRUE(a.click(538, 429).empty());
}

TEST(EditorLayout, KnobsReactWithin44UnitsAndDragUpwards) {
  attachedPanel a;
  for (int i = 0; i < 6; ++i) {
    const double x = 93 + 116 * i;
    const uint32_t id = tarnel::editor::knobs[i].id;
    a.params->edits.clear();
    const double before = a.p.GetParameters()->Get(id)->GetNormalized();
    a.panel->Event(pointer(EventPointerDown, x + 43, 270));
    a.panel->Event(pointer(ui::native::EventPointerMove, x + 43, 250));
    a.panel->Event(pointer(EventPointerUp, x + 43, 250));
    // 200 units of travel sweep the range: 20 units up add 0.1.
    ASSERT_EQ(a.params->edits.size(), 3u) << "knob " << i;
    EXPECT_EQ(a.params->edits[0], (edit{'b', id, 0}));
    EXPECT_NEAR(a.params->edits[1].value, std::min(before + 0.1, 1.0), 1e-12);
    EXPECT_EQ(a.params->edits[2], (edit{'e', id, 0}));
    // Outside the ring, and in the value field (which opens a text entry), nothing is edited.
    EXPECT_TRUE(a.click(x + 45, 270).empty()) << "knob " << i;
    EXPECT_TRUE(a.click(x - 47, 346).empty()) << "knob " << i;
    a.panel->Detach();  // drops the entry unapplied
    a.panel->Attach(a.window);
  }
}

}  // namespace
