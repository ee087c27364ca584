// The built plug-in bundle, loaded and driven through the host kit as a DAW would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"

namespace hostkit {
namespace {

using vst3::kCanAutomate;

// By default a test gets a module through the plug-in alone. A test that wants to close the module
// itself passes one in and keeps its own pointer.
std::unique_ptr<Plugin> InitializedPlugin(std::shared_ptr<Module> module = OpenTestBundle()) {
  auto p = Plugin::Create(std::move(module));
  p->Initialize();
  return p;
}

TEST(Bundle, FactoryListsOneTarnelClass) {
  auto m = OpenTestBundle();
  const FactoryInfo f = m->factory_info();
  EXPECT_EQ(f.vendor, "Quellmark");
  EXPECT_EQ(f.email, "");
  EXPECT_EQ(f.flags, vst3::kFactoryUnicode);
  EXPECT_TRUE(m->FactoryAnswers(vst3::IPluginFactory2_iid));
  // A host picks the plug-in by these strings, so a change to one of them is visible outside and
  // should be made on purpose.
  const auto classes = m->Classes();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, "Tarnel");
  EXPECT_EQ(classes[0].category, "Audio Module Class");
  EXPECT_EQ(classes[0].cardinality, vst3::kManyInstances);
  EXPECT_EQ(classes[0].sub_categories, "Fx|Distortion");
  EXPECT_EQ(classes[0].vendor, "Quellmark");
  EXPECT_EQ(classes[0].version, "1.0.0");
  EXPECT_NO_THROW(m->Close());
}

TEST(Bundle, ServesEightControlsAndTheProgramParameter) {
  auto p = InitializedPlugin();
  ASSERT_NE(p->Controller(), nullptr);
  ASSERT_NE(p->UnitInfo(), nullptr);
  const auto params = p->Parameters();
  // Default of 100 Hz on a logarithmic scale from 2 to 20000 Hz: 1000 * 98 / 19998 is about 4.9,
  // and log1p(4.9) / log1p(1000) gives about 0.257.
  const double hpf_default =
      std::log1p(1000.0 * (100.0 - 2.0) / (20000.0 - 2.0)) / std::log1p(1000.0);
  const struct {
    const char* title;
    const char* units;
    int32_t steps;
    int32_t flags;
    double def;
  } expected[] = {
      {"Model", "", 0, kCanAutomate, 0.0},
      {"Drive", "S <> H", 0, kCanAutomate, 0.5},
      {"Bias", "%", 0, kCanAutomate, 0.5},
      {"Output", "dB", 0, kCanAutomate, 0.5},
      {"Process", "", 0, kCanAutomate, 0.0},
      {"HPF Frequency", "Hz", 0, kCanAutomate, hpf_default},
      {"HPF Resonance", "%", 0, kCanAutomate, 0.0},
      {"Noise", "dB", 0, kCanAutomate, 0.45},
      {"Program", "", 1, kCanAutomate | vst3::kIsList | vst3::kIsProgramChange, 0.0},
  };
  ASSERT_EQ(params.size(), std::size(expected));
  for (size_t i = 0; i < params.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    // Ids equal positions in the table. The other tests rely on this when they use bare numbers,
    // such as 1 for Drive and 8 for Program.
    EXPECT_EQ(params[i].id, i);
    EXPECT_EQ(params[i].title, expected[i].title);
    EXPECT_EQ(params[i].short_title, expected[i].title);
    EXPECT_EQ(params[i].units, expected[i].units);
    EXPECT_EQ(params[i].step_count, expected[i].steps);
    EXPECT_EQ(params[i].flags, expected[i].flags);
    EXPECT_NEAR(params[i].default_normalized, expected[i].def, 1e-12);
    EXPECT_EQ(params[i].unit_id, 0);
  }
  EXPECT_EQ(p->ValueText(0, 0.5), "MB 1\"");
  EXPECT_EQ(p->ValueText(5, 1.0), "2e+04");
  EXPECT_EQ(p->ValueFromText(3, "6"), 0.65);
  EXPECT_EQ(p->ValueFromText(3, " 6 dB"), 0.65) << "texts as the editor takes them";
  // The parameter's own unit may follow the number, but a foreign one refuses the whole text
  // instead of being ignored.
  EXPECT_EQ(p->ValueFromText(3, "6 Hz"), std::nullopt);
  EXPECT_NO_THROW(p->Close());
}

TEST(Bundle, ProgramOneFromTheControllerLoadsItsValues) {
  auto p = InitializedPlugin();
  // Program has one step, so 0.0 and 1.0 are its two values. Setting 1.0 loads the other program,
  // which must then show in Drive and Model.
  p->SetNormalized(8, 1.0);
  EXPECT_EQ(p->Normalized(8), 1.0);
  EXPECT_DOUBLE_EQ(p->NormalizedToPlain(1, p->Normalized(1)), 43.5);
  EXPECT_DOUBLE_EQ(p->NormalizedToPlain(0, p->Normalized(0)), 3.0);
  EXPECT_NO_THROW(p->Close());
}

TEST(Bundle, StateBlobHasItsHeaderAndRoundTrips) {
  auto p = InitializedPlugin();
  p->SetNormalized(2, 0.8);
  const std::vector<uint8_t> blob = p->GetState();
  // Asserted first, as the comparison of the header below reads 14 bytes from the blob.
  ASSERT_EQ(blob.size(), 271u);
  const uint8_t head[14] = {'H', 'E', 'D', 'D', 'L', 'E', 2, 0, 0, 0, 9, 0, 0, 0};
  EXPECT_EQ(std::memcmp(blob.data(), head, sizeof head), 0);

  auto q = InitializedPlugin();
  q->SetState(blob);
  // Compared for equality, not nearness: 0.8 must survive as a double, and a trip through float
  // would change it.
  EXPECT_EQ(q->Normalized(2), 0.8);
  // Saving again right after loading must give the same bytes, so nothing in the blob may depend
  // on the instance that wrote it.
  EXPECT_EQ(q->GetState(), blob);
  EXPECT_NO_THROW(q->Close());
  EXPECT_NO_THROW(p->Close());
}

TEST(Bundle, ProcessesBlocksWithParameterChangesAndReleasesEverything) {
  auto m = OpenTestBundle();
  auto p = InitializedPlugin(m);
  // Processing is set up before activation, the order VST3 asks for. The 256 frames here are the
  // largest block, and the buffers match it.
  p->SetupProcessing(48000, 256);
  p->Activate();
  std::vector<float> in_l(256), in_r(256), out_l(256), out_r(256);
  for (size_t i = 0; i < 256; ++i) in_l[i] = in_r[i] = float(0.5 * std::sin(0.05 * double(i)));
  const float* in[2] = {in_l.data(), in_r.data()};
  float* out[2] = {out_l.data(), out_r.data()};
  ParameterChanges changes(9, 256);
  for (int block = 0; block < 8; ++block) {
    // Emptied for each block, or the changes of block 2 would be sent again with the blocks after
    // it.
    changes.clear();
    // Two blocks run on the defaults first. Then Drive changes at the start of a block and Model
    // in the middle of one, at frame 100.
    if (block == 2) {
      ASSERT_EQ(changes.Add(1, 0, 0.9), vst3::kResultOk);
      ASSERT_EQ(changes.Add(0, 100, 4.0 / 6.0), vst3::kResultOk);
    }
    ASSERT_EQ(p->Process(in, out, 256, &changes), vst3::kResultOk);
    for (size_t i = 0; i < 256; ++i)
      ASSERT_TRUE(std::isfinite(out_l[i]) && std::isfinite(out_r[i]));
  }
  // A change that arrived with the audio must also be readable as the parameter's value
  // afterwards.
  EXPECT_EQ(p->Normalized(1), 0.9);
  // Checks that references the plug-in took on the change lists during the eight blocks were given
  // back.
  EXPECT_TRUE(changes.Balanced());
  EXPECT_NO_THROW(p->Close());
  // The plug-in shares the module, so it is closed and dropped before the module itself is closed.
  p.reset();
  EXPECT_NO_THROW(m->Close());
}

}  // namespace
}  // namespace hostkit
