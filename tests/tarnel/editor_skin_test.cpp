// What the amp head shows for the processor's settings and the widgets' states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixels/image.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/artwork.h"
#include "tarnel/editor/layout.h"
#include "tarnel/editor/value_text.h"
#include "tarnel/processor.h"
#include "tarnel/readout_of.h"

namespace {

using panel::panelkit::State;
using tarnel::Control;
using tarnel::Id;
using tarnel::editor::AmpHead;

void Set(tarnel::AmpProcessor& p, Control c, double plain) {
  auto param = p.GetParameters()->Get(Id(c));
  param->SetNormalized(param->Normalize(plain));
  p.ControllerParameterChanged(Id(c), param->GetNormalized());
}

// The states the panel hands the skin for the processor's current values.
std::vector<State> StatesOf(tarnel::AmpProcessor& p) {
  std::vector<State> out;
  auto normalized = [&](Control c) { return p.GetParameters()->Get(Id(c))->GetNormalized(); };
  auto text = [&](Control c) {
    return tarnel::editor::ValueText(c, tarneltest::ReadoutOf(p)->PlainAt(c, normalized(c)));
  };
  for (const auto& k : tarnel::editor::kKnobs)
    out.push_back({Id(k.control), normalized(k.control), text(k.control)});
  out.push_back({Id(Control::kModel),
                 tarnel::editor::ModelValue(*tarneltest::ReadoutOf(p), normalized(Control::kModel)),
                 text(Control::kModel)});
  out.push_back(
      {Id(Control::kProcess),
       tarnel::editor::ProcessValue(*tarneltest::ReadoutOf(p), normalized(Control::kProcess)),
       text(Control::kProcess)});
  return out;
}

State& StateOf(std::vector<State>& states, Control c) {
  for (State& s : states)
    if (s.id == Id(c)) return s;
  throw std::logic_error("no state");
}

pixels::RgbaImage Paint(AmpHead& skin, const std::vector<State>& states, double scale = 1) {
  pixels::RgbaImage img(pixels::Rect{{0, 0}, {int(768 * scale), int(512 * scale)}});
  skin.Paint(img, scale, states, nullptr);
  return img;
}

bool SamePixel(const pixels::RgbaImage& a, const pixels::RgbaImage& b, int x, int y) {
  const uint8_t *p = a.At(x, y), *q = b.At(x, y);
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

// Pixels that differ between the pictures inside the logical rectangle, at scale 1.
int Differences(const pixels::RgbaImage& a, const pixels::RgbaImage& b, int x, int y, int w,
                int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += !SamePixel(a, b, i, j);
  return n;
}

// Mean red minus blue: high on the warm pictures (lit keys, the cream pointer), about zero on
// chrome.
double Warmth(const pixels::RgbaImage& img, int x, int y, int w, int h) {
  double sum = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) sum += img.At(i, j)[0] - img.At(i, j)[2];
  return sum / (w * h);
}

// Pixel centre y in the column at which the colour is nearest the screen's trace colour.
int TraceRow(const pixels::RgbaImage& img, int x, int from, int to) {
  int best = -1;
  double best_distance = 1e9;
  for (int y = from; y < to; ++y) {
    const uint8_t* p = img.At(x, y);
    const double d = std::hypot(p[0] - 122.0, p[1] - 20.0, p[2] - 8.0);
    if (d < best_distance) best_distance = d, best = y;
  }
  return best;
}

// Inside the response screen, between the grid lines, well below any curve that reaches -30 dB.
constexpr int kBelowX = 480, kBelowY = 152;

TEST(EditorSkin, ResponseCurveFollowsTheToneAt48k) {
  tarnel::AmpProcessor p;
  ASSERT_FALSE(p.Initialize(48000, 512));
  AmpHead skin(tarneltest::ReadoutOf(p));
  const pixels::RgbaImage img = Paint(skin, StatesOf(p));
  // Default D.I. with the 100 Hz input high-pass: -6.0 dB at 1 kHz (the model's 0.5 trim)
  // is y = 72 + 86·12/48 = 93.5, at x = 374 + 226·log1000(50) ≈ 502.0.
  EXPECT_NEAR(TraceRow(img, 502, 72, 158), 93, 1);
  // About -5.1 dB at 100 Hz: y ≈ 91.9 at x = 374 + 226·log1000(5) ≈ 426.6.
  EXPECT_NEAR(TraceRow(img, 426, 72, 158), 91, 1);
}

TEST(EditorSkin, SilentDIAt44100ShowsNoticesUntilAnotherModelWasChosen) {
  tarnel::AmpProcessor p;
  ASSERT_FALSE(p.Initialize(44100, 512));
  AmpHead skin(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  const pixels::RgbaImage silent = Paint(skin, states);

  Set(p, Control::kModel, 2);
  EXPECT_TRUE(skin.Tick());
  StateOf(states, Control::kModel) = {Id(Control::kModel), 2.0 / 6, "Radio"};
  const pixels::RgbaImage radio = Paint(skin, states);
  EXPECT_FALSE(skin.Tick());

  Set(p, Control::kModel, 0);
  StateOf(states, Control::kModel) = {Id(Control::kModel), 0, "D.I."};
  const pixels::RgbaImage back = Paint(skin, states);

  tarnel::AmpProcessor other;
  ASSERT_FALSE(other.Initialize(48000, 512));
  AmpHead reference(tarneltest::ReadoutOf(other));
  const pixels::RgbaImage at48k = Paint(reference, StatesOf(other));

  // The notice is printed across the middle of the screen, where the curve at -6 dB is not.
  const int notice_ink = Differences(silent, back, 400, 100, 175, 28);
  EXPECT_GT(notice_ink, 200);
  // No fill below a curve while silent; D.I. after Radio is drawn and filled.
  EXPECT_FALSE(SamePixel(silent, back, kBelowX, kBelowY));
  EXPECT_FALSE(SamePixel(radio, silent, kBelowX, kBelowY));
  EXPECT_TRUE(SamePixel(back, at48k, kBelowX, kBelowY));
  EXPECT_NEAR(TraceRow(back, 502, 72, 158), 93, 1.5);
}

// A fresh instance at 44100 Hz with D.I. shows the bare screen outside its notice.
pixels::RgbaImage BareScreen() {
  tarnel::AmpProcessor p;
  EXPECT_FALSE(p.Initialize(44100, 512));
  AmpHead skin(tarneltest::ReadoutOf(p));
  return Paint(skin, StatesOf(p));
}

TEST(EditorSkin, CurveStopsAtNyquistBelow20k) {
  const pixels::RgbaImage bare = BareScreen();
  struct RateCase {
    double rate;
    int last_filled;  // x of a column still below the curve
    int first_bare;   // x of the first column past its end, or 0 when it reaches 600
  };
  // axis(16000) = 374 + 226·log1000(800) ≈ 592.7.
  const RateCase cases[] = {{32000, 591, 594}, {44100.5, 598, 0}, {48000, 598, 0}};
  for (const RateCase& c : cases) {
    tarnel::AmpProcessor p;
    ASSERT_FALSE(p.Initialize(c.rate, 512));
    AmpHead skin(tarneltest::ReadoutOf(p));
    const pixels::RgbaImage img = Paint(skin, StatesOf(p));
    EXPECT_FALSE(SamePixel(img, bare, c.last_filled, kBelowY)) << c.rate;
    if (c.first_bare) {
      for (int x = c.first_bare; x < 600; ++x)
        for (int y = 73; y < 158; ++y)
          ASSERT_TRUE(SamePixel(img, bare, x, y)) << c.rate << " at " << x << ", " << y;
    }
  }
}

TEST(EditorSkin, ModelValueLightsItsKey) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  for (int model = 0; model < 7; ++model) {
    StateOf(states, Control::kModel) = {Id(Control::kModel), model / 6.0,
                                        std::string(tarnel::kModelNames[model])};
    const pixels::RgbaImage img = Paint(skin, states);
    int brightest = -1;
    double best = -1;
    for (int i = 0; i < 7; ++i) {
      // The key's face, left of its labels' middle.
      const double l = Warmth(img, 44 + 66 * i + 6, 412, 12, 34);
      if (l > best) best = l, brightest = i;
    }
    EXPECT_EQ(brightest, model);
  }
}

TEST(EditorSkin, ProcessBelowHalfShowsMonoWithTheUnlitJewel) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  StateOf(states, Control::kProcess) = {
      Id(Control::kProcess), tarnel::editor::ProcessValue(*tarneltest::ReadoutOf(p), 0.49), "MONO"};
  const pixels::RgbaImage mono = Paint(skin, states);
  StateOf(states, Control::kProcess) = {
      Id(Control::kProcess), tarnel::editor::ProcessValue(*tarneltest::ReadoutOf(p), 0.51),
      "STEREO"};
  const pixels::RgbaImage stereo = Paint(skin, states);

  auto redness = [](const pixels::RgbaImage& img) {
    double r = 0;
    for (int y = 414; y < 444; ++y)
      for (int x = 523; x < 553; ++x)
        r += img.At(x, y)[0] - 0.5 * (img.At(x, y)[1] + img.At(x, y)[2]);
    return r;
  };
  EXPECT_GT(redness(stereo), redness(mono) * 1.2 + 1000);

  // The chrome bat is thrown towards the active word.
  // The chrome bat is thrown towards the active word: its thin lever reaches farther from the
  // round nut (the tallest chrome column) on that side.
  auto lever_reach = [](const pixels::RgbaImage& img) {
    int counts[80] = {};
    for (int y = 410; y < 448; ++y)
      for (int x = 600; x < 680; ++x) {
        const uint8_t* q = img.At(x, y);
        counts[x - 600] += q[2] >= q[0] && q[0] > 120;
      }
    int left = 80, right = -1, nut = 0;
    for (int i = 0; i < 80; ++i) {
      if (counts[i] == 0) continue;
      left = std::min(left, i), right = std::max(right, i);
      if (counts[i] > counts[nut]) nut = i;
    }
    return (right - nut) - (nut - left);  // > 0: thrown right
  };
  EXPECT_LT(lever_reach(mono), -8);
  EXPECT_GT(lever_reach(stereo), 8);
}

TEST(EditorSkin, DrivePointerSweepsFromSoftToHard) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  // 18 units from the pivot along -135° and +135° from straight up, on the chrome skirt
  // unless the cream pointer lies there.
  const int soft_x = int(93 - 18 * std::sqrt(0.5)), hard_x = int(93 + 18 * std::sqrt(0.5));
  const int low_y = int(270 + 18 * std::sqrt(0.5));
  StateOf(states, Control::kDrive).value = 0;
  const pixels::RgbaImage soft = Paint(skin, states);
  StateOf(states, Control::kDrive).value = 1;
  const pixels::RgbaImage hard = Paint(skin, states);
  StateOf(states, Control::kDrive).value = 0.5;
  const pixels::RgbaImage middle = Paint(skin, states);
  auto pointer_at = [](const pixels::RgbaImage& img, int x, int y) {
    return Warmth(img, x - 2, y - 2, 5, 5) > 25;
  };
  EXPECT_TRUE(pointer_at(soft, soft_x, low_y));
  EXPECT_FALSE(pointer_at(soft, hard_x, low_y));
  EXPECT_TRUE(pointer_at(hard, hard_x, low_y));
  EXPECT_FALSE(pointer_at(hard, soft_x, low_y));
  EXPECT_TRUE(pointer_at(middle, 93, 252));
  EXPECT_FALSE(pointer_at(soft, 93, 252));
  // Only the Drive knob's tile changed.
  EXPECT_EQ(Differences(soft, hard, 0, 0, 768, 209) + Differences(soft, hard, 151, 209, 617, 303),
            0);
}

TEST(EditorSkin, FocusTurnsTheScaleRed) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  const pixels::RgbaImage plain = Paint(skin, states);
  StateOf(states, Control::kBias).focused = true;
  const pixels::RgbaImage focused = Paint(skin, states);
  // The top of the Bias ring (radius 45 above 209, 270) and a long tick at 0°.
  for (int y : {225, 219}) {
    const uint8_t* f = focused.At(209, y);
    const uint8_t* u = plain.At(209, y);
    EXPECT_GT(f[0] - f[1], 90) << y;
    EXPECT_LT(u[0] - u[1], 60) << y;
  }
}

TEST(EditorSkin, FocusedModelKeysOutlineOnlyTheLitKey) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  StateOf(states, Control::kModel) = {Id(Control::kModel), 3 / 6.0, "MB 1\""};
  const pixels::RgbaImage plain = Paint(skin, states);
  StateOf(states, Control::kModel).focused = true;
  const pixels::RgbaImage focused = Paint(skin, states);
  const int lit = 44 + 66 * 3;
  EXPECT_GT(Differences(plain, focused, lit - 4, 404, 72, 50), 100);
  EXPECT_EQ(Differences(plain, focused, 35, 400, lit - 4 - 35, 60), 0);
  EXPECT_EQ(Differences(plain, focused, lit + 68, 400, 513 - lit - 68, 60), 0);
}

TEST(EditorSkin, TypingHidesThePrintedValue) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  State& output = StateOf(states, Control::kOutput);
  output.text = "1.5 dB";
  const pixels::RgbaImage one = Paint(skin, states);
  output.text = "-7 dB";
  const pixels::RgbaImage other = Paint(skin, states);
  EXPECT_GT(Differences(one, other, 325 - 48, 337, 96, 20), 50);
  output.typing = true;
  const pixels::RgbaImage typing_one = Paint(skin, states);
  output.text = "1.5 dB";
  const pixels::RgbaImage typing_other = Paint(skin, states);
  EXPECT_EQ(Differences(typing_one, typing_other, 0, 0, 768, 512), 0);
  EXPECT_GT(Differences(typing_one, one, 325 - 48, 337, 96, 20), 50);
}

TEST(EditorSkin, DoubleSizeWindowPaintsThePlateAtThePicturesOwnSize) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  const pixels::RgbaImage img = Paint(skin, StatesOf(p), 2);
  const pixels::RgbaImage& panel = tarnel::editor::PanelPicture();
  ASSERT_EQ(panel.Bounds().Width(), 1536);
  ASSERT_EQ(panel.Bounds().Height(), 1024);
  // The top left corner is the bare plate.
  int off = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 300; ++x)
      for (int c = 0; c < 3; ++c) off += std::abs(img.At(x, y)[c] - panel.At(x, y)[c]) > 1;
  EXPECT_EQ(off, 0);
}

TEST(EditorSkin, TickReportsChangedSettingsOnly) {
  tarnel::AmpProcessor p;
  ASSERT_FALSE(p.Initialize(48000, 512));
  AmpHead skin(tarneltest::ReadoutOf(p));
  EXPECT_FALSE(skin.Tick()) << "nothing painted yet";
  const std::vector<State> states = StatesOf(p);
  pixels::RgbaImage before = Paint(skin, states);
  // The process's first frame of a size asks for one more frame, with nothing new.
  (void)skin.Tick();
  std::vector<pixels::Rect> changed;
  skin.Paint(before, 1, states, &changed);
  EXPECT_TRUE(changed.empty());
  EXPECT_FALSE(skin.Tick());
  Set(p, Control::kHpfFrequency, 800);  // the input high-pass moves the response
  EXPECT_TRUE(skin.Tick());
  EXPECT_TRUE(skin.Tick()) << "until painted";
  const pixels::RgbaImage after = Paint(skin, states);
  EXPECT_FALSE(skin.Tick());
  EXPECT_GT(Differences(before, after, 374, 72, 226, 86), 500);
  // Same states: the knobs did not move, only the screen changed.
  EXPECT_EQ(Differences(before, after, 0, 200, 768, 312), 0);
}

// The process's first frame of a size gets its tiles painted straight in; until a frame with
// nothing new gives them their own copies, every tick asks for one. Those copies are what the next
// editor of the size shows. The scale is one no other test paints at, so this is that first frame.
TEST(EditorSkin, FirstFrameTilesAreCopiedFromItForTheNextEditor) {
  constexpr double kScale = 1.75;
  tarnel::AmpProcessor p;
  ASSERT_FALSE(p.Initialize(48000, 512));
  const std::vector<State> states = StatesOf(p);
  pixels::RgbaImage first;
  {
    AmpHead skin(tarneltest::ReadoutOf(p));
    first = Paint(skin, states, kScale);
    EXPECT_TRUE(skin.Tick()) << "the tiles want their copies";
    EXPECT_TRUE(skin.Tick());
    const pixels::RgbaImage shown(first.View());
    std::vector<pixels::Rect> changed;
    skin.Paint(first, kScale, states, &changed);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(Differences(shown, first, 0, 0, first.Bounds().max.x, first.Bounds().max.y), 0);
    EXPECT_FALSE(skin.Tick());
  }
  AmpHead next(tarneltest::ReadoutOf(p));
  const pixels::RgbaImage again = Paint(next, states, kScale);
  EXPECT_EQ(Differences(first, again, 0, 0, first.Bounds().max.x, first.Bounds().max.y), 0);
}

// The kept knob, key and switch bases and the kept still picture must not show through: a skin
// that painted other states, focus and scales before paints what a new skin paints.
TEST(EditorSkin, RepaintsMatchAFreshSkin) {
  tarnel::AmpProcessor p;
  AmpHead used(tarneltest::ReadoutOf(p));
  std::vector<State> states = StatesOf(p);
  struct Step {
    uint32_t focused;  // control id, or none
    double drive, stereo, scale;
  };
  constexpr uint32_t kNone = 99;
  const Step steps[] = {{kNone, 0.5, 0, 1}, {1, 0.1, 1, 1}, {kNone, 0.9, 1, 1}, {0, 0.9, 0, 1},
                        {1, 0.3, 1, 2},     {4, 0.7, 1, 2}, {kNone, 0.2, 0, 1}};
  for (const Step& s : steps) {
    for (State& st : states) st.focused = st.id == s.focused;
    StateOf(states, Control::kDrive).value = s.drive;
    StateOf(states, Control::kProcess).value = s.stereo;
    const pixels::RgbaImage got = Paint(used, states, s.scale);
    AmpHead fresh(tarneltest::ReadoutOf(p));
    const pixels::RgbaImage want = Paint(fresh, states, s.scale);
    EXPECT_EQ(Differences(got, want, 0, 0, 768 * int(s.scale), 512 * int(s.scale)), 0)
        << "focus " << s.focused << ", drive " << s.drive << ", scale " << s.scale;
  }
}

// Knobs turned back to angles they showed, after more angles than are kept and with another knob
// at an angle one showed, paint what a new skin paints.
TEST(EditorSkin, KnobsTurnedBackPaintAsANewSkinDoes) {
  std::vector<std::pair<Control, double>> turns;
  for (int i = 0; i <= 40; ++i) turns.emplace_back(Control::kDrive, i / 40.0);
  turns.insert(turns.end(), {{Control::kDrive, 0.5},
                             {Control::kDrive, 0.0},
                             {Control::kBias, 0.5},
                             {Control::kDrive, 0.975},
                             {Control::kBias, 0.1}});
  for (const double scale : {1.0, 2.0}) {
    tarnel::AmpProcessor p;
    AmpHead used(tarneltest::ReadoutOf(p));
    std::vector<State> states = StatesOf(p);
    const int w = int(768 * scale), h = int(512 * scale);
    for (const auto& [control, value] : turns) {
      StateOf(states, control).value = value;
      const pixels::RgbaImage got = Paint(used, states, scale);
      AmpHead fresh(tarneltest::ReadoutOf(p));
      EXPECT_EQ(Differences(got, Paint(fresh, states, scale), 0, 0, w, h), 0)
          << "control " << Id(control) << " at " << value << ", scale " << scale;
    }
  }
}

// A picture repainted where it changed is the picture a new skin paints whole, and every pixel
// that changed lies in a rectangle the skin reported, so presenting only those is enough.
TEST(EditorSkin, RepaintOfAKeptPictureMatchesAWholeOneAndReportsWhatChanged) {
  struct Step {
    Control control;  // set to value on the processor
    double value;
    uint32_t focused;  // control id, or none
    bool moves;        // false: the same as the step before
  };
  constexpr uint32_t kNone = 99;
  const Step steps[] = {
      {Control::kDrive, 0.3, kNone, true},        {Control::kDrive, 0.3, 1, true},
      {Control::kHpfFrequency, 0.8, 1, true},     {Control::kDrive, 0.8, kNone, true},
      {Control::kProcess, 1, kNone, true},        {Control::kModel, 0.5, 0, true},
      {Control::kHpfFrequency, 0.2, kNone, true}, {Control::kHpfFrequency, 0.2, kNone, false}};
  for (const double scale : {1.0, 2.0}) {
    tarnel::AmpProcessor p;
    ASSERT_FALSE(p.Initialize(48000, 512));
    AmpHead used(tarneltest::ReadoutOf(p));
    pixels::RgbaImage kept = Paint(used, StatesOf(p), scale);
    for (const Step& s : steps) {
      auto param = p.GetParameters()->Get(Id(s.control));
      param->SetNormalized(s.value);
      p.ControllerParameterChanged(Id(s.control), param->GetNormalized());
      std::vector<State> states = StatesOf(p);
      for (State& st : states) st.focused = st.id == s.focused;
      const pixels::RgbaImage before(kept.View());
      std::vector<pixels::Rect> changed;
      used.Paint(kept, scale, states, &changed);
      AmpHead fresh(tarneltest::ReadoutOf(p));
      const pixels::RgbaImage want = Paint(fresh, states, scale);
      const pixels::Rect r = kept.Bounds();
      int wrong = 0, unreported = 0;
      for (int y = 0; y < r.max.y; ++y) {
        for (int x = 0; x < r.max.x; ++x) {
          wrong += !SamePixel(kept, want, x, y);
          unreported += !SamePixel(kept, before, x, y) &&
                        std::none_of(changed.begin(), changed.end(),
                                     [&](const pixels::Rect& c) { return c.Contains(x, y); });
        }
      }
      const std::string step = "control " + std::to_string(Id(s.control)) + " at " +
                               std::to_string(s.value) + ", scale " + std::to_string(scale);
      EXPECT_EQ(wrong, 0) << step;
      EXPECT_EQ(unreported, 0) << step;
      EXPECT_EQ(Differences(before, kept, 0, 0, r.max.x, r.max.y) > 0, s.moves) << step;
      EXPECT_EQ(changed.empty(), !s.moves) << step;
    }
  }
}

// A skin asked for changes that has to paint everything says so.
TEST(EditorSkin, RepaintAtAnotherScaleReportsTheWholePicture) {
  tarnel::AmpProcessor p;
  AmpHead skin(tarneltest::ReadoutOf(p));
  const std::vector<State> states = StatesOf(p);
  (void)Paint(skin, states, 1);
  pixels::RgbaImage twice(pixels::Rect{{0, 0}, {1536, 1024}});
  std::vector<pixels::Rect> changed;
  skin.Paint(twice, 2, states, &changed);
  EXPECT_EQ(changed, std::vector<pixels::Rect>{twice.Bounds()});
}

}  // namespace
