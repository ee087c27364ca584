// The whole amp head rendered offscreen, against reference pictures in data/.
//
// TARNEL_WRITE_PICTURES=<dir> writes the rendered pictures there (to look at them, or to
// replace the references after a deliberate change of the artwork or the skin).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "editor_fixture.h"
#include "pixels/image.h"
#include "support/pictures.h"
#include "tarnel/editor/layout.h"
#include "tarnel/readout_of.h"

namespace {

namespace panelkit = panel::panelkit;

struct Scene {
  tarnel::AmpProcessor p;
  std::shared_ptr<editortest::RegistryParams> params =
      std::make_shared<editortest::RegistryParams>(p);
  editortest::GrantingWindow window;
  std::unique_ptr<panelkit::Panel> panel;

  explicit Scene(double rate) {
    EXPECT_FALSE(p.Initialize(rate, 512));
    auto built = panelkit::BuildPanel(params, panelkit::RegistrySource(*p.GetParameters()),
                                      tarnel::editor::Layout(tarneltest::ReadoutOf(p), "Tarnel"));
    if (!built) throw std::runtime_error(built.error().Text());
    panel = std::move(built.value());
    panel->Attach(window);
  }
  void Set(tarnel::Control c, double plain) {
    auto param = p.GetParameters()->Get(tarnel::Id(c));
    param->SetNormalized(param->Normalize(plain));
    p.ControllerParameterChanged(tarnel::Id(c), param->GetNormalized());
  }
  void Key(ui::native::Key k) {
    ui::native::Event e;
    e.kind = ui::native::kEventKeyDown;
    e.key = k;
    panel->Event(e);
  }
  pixels::RgbaImage Render(double scale) {
    pixels::RgbaImage img(pixels::Rect{{0, 0}, {int(768 * scale), int(512 * scale)}});
    panel->Paint(img, scale);
    return img;
  }
};

void CompareWithReference(const pixels::RgbaImage& img, const std::string& name) {
  const std::string root = TARNEL_SOURCE_DIR;
  if (const char* dir = std::getenv("TARNEL_WRITE_PICTURES")) {
    ASSERT_TRUE(testpixels::WritePng(std::string(dir) + "/" + name, img));
  }
  // The editor's pictures are opaque, so the decoder's premultiplying changes nothing.
  auto decoded = testpixels::ReadPicture(root + "/tests/tarnel/data/" + name);
  ASSERT_TRUE(decoded) << name << ": " << decoded.error().Text();
  ASSERT_EQ(decoded->Bounds(), img.Bounds());
  // Font rasterisers and JPEG decoders may differ by a level here and there; the layout,
  // sprites, shading and curves may not.
  const testpixels::Difference d = testpixels::Compare(img, *decoded, 24);
  const double count = double(img.Bounds().Width()) * img.Bounds().Height();
  EXPECT_LT(double(d.total) / (count * 4), 0.5) << name << ": mean difference per channel";
  EXPECT_LT(d.beyond, count * 0.002) << name << ": channels more than 24 levels off";
}

TEST(EditorPicture, FreshInstanceAtScaleOne) {
  Scene s(48000);
  CompareWithReference(s.Render(1), "editor_fresh_1x.png");
}

// D.I. at exactly 44100 Hz plays nothing until another model was chosen: the screen says so.
TEST(EditorPicture, SilentDIAt44100AtScaleOne) {
  Scene s(44100);
  CompareWithReference(s.Render(1), "editor_silent_1x.png");
}

// The high-gain program in stereo through a 4x12 cabinet, with the Drive knob focused by Tab,
// painted for a window of twice the logical size.
TEST(EditorPicture, HighGainStereoFocusedAtScaleTwo) {
  Scene s(48000);
  s.p.ApplyFactoryProgram(1);
  s.Set(tarnel::Control::kModel, 5);
  s.Set(tarnel::Control::kProcess, 1);
  s.Key(ui::native::kKeyTab);
  CompareWithReference(s.Render(2), "editor_high_gain_2x.png");
}

}  // namespace
