// How the flat widgets paint themselves, sampled where no text or edge is near.
#include <gtest/gtest.h>

#include <ostream>

#include "panelkit_fixture.h"
#include "pixels/image.h"

namespace panelkit_test {
namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

// 0xRRGGBB as the theme names its colours.
Rgb Hex(unsigned v) {
  return {int(v >> 16), int(v >> 8 & 0xFF), int(v & 0xFF)};
}

class PaintTest : public PanelTest {
 protected:
  Rgb At(int x, int y) const {
    const std::uint8_t* p = img_.At(x, y);
    return {p[0], p[1], p[2]};
  }
  void Paint() { panel_->Paint(img_, 1); }

  pixels::RgbaImage img_{pixels::Rect{{0, 0}, {400, 200}}};
};

TEST_F(PaintTest, FlatDialPaintsItsValueArc) {
  Build({"", 400, 200, {DialAt(1, 100)}, nullptr});
  // The top of the 270° track, radius 40 and 8 units wide, lies at (100, 60).
  Param(1).SetNormalized(0);
  Paint();
  EXPECT_EQ(At(2, 2), Hex(0x1D1D1F)) << "background";
  EXPECT_EQ(At(100, 60), Hex(0x3C3C41)) << "track";
  Param(1).SetNormalized(1);
  Paint();
  EXPECT_EQ(At(100, 60), Hex(0xF2A93B)) << "accent";
}

// A meter on the Meter output from x 100 to 300, y 100 to 124: a bar from x 102 as long as its
// value, in full colour although nobody may edit it, and it takes no pointer or wheel.
TEST_F(PaintTest, MeterShowsItsValueAndTakesNoInput) {
  auto meter = std::make_shared<pk::Meter>();
  meter->id = 12;
  meter->x = 100;
  meter->y = 100;
  meter->w = 200;
  Build({"", 400, 200, {meter}, nullptr});
  Param(12).SetNormalized(0.25);
  Paint();
  // Half way up the bar, away from its text: inside the quarter of 196 units, then past it.
  EXPECT_EQ(At(104, 104), Hex(0xF2A93B)) << "the bar, in the accent";
  EXPECT_EQ(At(160, 104), Hex(0x323236)) << "the box past the bar";
  Param(12).SetNormalized(0.75);
  Paint();
  EXPECT_EQ(At(240, 104), Hex(0xF2A93B)) << "the bar follows the value";
  EXPECT_FALSE(Click(150, 110));
  EXPECT_FALSE(Send(WheelEvent(150, 110, 1)));
  EXPECT_TRUE(params_->calls.empty()) << "no edit of an output";
}

// A selector on Model from x 40 to 320, y 100 to 124: seven segments of 40 units, the chosen one
// filled from x 42; its label stays right of x 48. The focus ring runs from 2.5 to 1 unit outside
// the box.
TEST_F(PaintTest, FocusRingAndDisabledSelectionTakeTheirThemeColours) {
  bool enabled = true;
  auto models = SelectorAt(0, 40, 100, 280);
  models->enabled = [&] { return enabled; };
  Build({"", 400, 200, {models}, nullptr});
  Param(0).SetNormalized(0);

  Paint();
  EXPECT_EQ(At(44, 112), Hex(0xF2A93B)) << "the chosen segment in the accent";
  EXPECT_EQ(At(38, 112), Hex(0x1D1D1F)) << "no ring without focus";

  // The focus colour is the accent mixed 40 % towards the background, channel by channel.
  const Rgb accent = Hex(0xF2A93B), ground = Hex(0x1D1D1F);
  auto mix = [](int a, int b) { return int(a + (b - a) * 0.4 + 0.5); };
  const Rgb focus{mix(accent.r, ground.r), mix(accent.g, ground.g), mix(accent.b, ground.b)};
  Send(KeyDown(native::kKeyTab));
  Paint();
  EXPECT_EQ(At(38, 112), focus);
  EXPECT_EQ(At(39, 112), Hex(0x1D1D1F)) << "the gap between ring and box";

  enabled = false;
  Paint();
  EXPECT_EQ(At(44, 112), Hex(0x3C3C41)) << "a disabled selection in the track colour";
}

// Hands the panel one rectangle of its own whenever it may draw only what changed.
class NarrowSkin final : public pk::Skin {
 public:
  void Paint(pixels::RgbaView, double, const std::vector<pk::State>&,
             std::vector<pixels::Rect>* changed) override {
    wholes += changed == nullptr;
    if (changed) changed->push_back(kDrawn);
  }
  bool Tick() override { return false; }

  static constexpr pixels::Rect kDrawn{{3, 4}, {5, 6}};
  int wholes = 0;
};

// A repaint reports what the skin drew; an entry box drawn over the skin, now or last time, and a
// panel without a skin make the whole picture.
TEST_F(PaintTest, RepaintReportsWhatWasDrawn) {
  auto skin = std::make_shared<NarrowSkin>();
  Build({"", 400, 200, {DialAt(1, 100)}, skin});
  const pixels::Rect whole = img_.Bounds();
  std::vector<pixels::Rect> changed;
  const auto repaint = [&] {
    changed.clear();
    panel_->Repaint(img_, 1, changed);
    return changed;
  };
  EXPECT_EQ(repaint(), std::vector<pixels::Rect>{NarrowSkin::kDrawn});
  EXPECT_EQ(skin->wholes, 0);

  Click(100, 154);  // the value field: an entry opens
  EXPECT_EQ(repaint(), std::vector<pixels::Rect>{whole}) << "while typing";
  Send(KeyDown(native::kKeyEscape));
  EXPECT_EQ(repaint(), std::vector<pixels::Rect>{whole}) << "the entry box must go";
  EXPECT_EQ(skin->wholes, 2);
  EXPECT_EQ(repaint(), std::vector<pixels::Rect>{NarrowSkin::kDrawn});

  Build({"", 400, 200, {DialAt(1, 100)}, nullptr});
  EXPECT_EQ(repaint(), std::vector<pixels::Rect>{whole}) << "flat widgets paint everything";
}

}  // namespace
}  // namespace panelkit_test
