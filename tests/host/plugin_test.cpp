/*
 * Drives the probe plug-in through the host's Plugin wrapper, from creation and initialization to
 * processing and closing. Processing comes after setup and activation, and closing must leave the
 * handler and the host context with no plug-in references. Other tests check the conversion of
 * parameter texts, state kept through host streams, and the error raised for a leaked handler.
 */
#include "hostkit/plugin.h"

#include <gtest/gtest.h>

#include "host/helpers.h"

namespace hostkit {
namespace {

TEST(Plugin, DrivesTheWholeLifecycleAndGivesEveryReferenceBack) {
  auto m = OpenProbe("Probe");
  auto p = Plugin::Create(m);
  ASSERT_NE(p->Processor(), nullptr);
  ASSERT_NE(p->Controller(), nullptr);
  EXPECT_EQ(p->UnitInfo(), nullptr);
  p->Initialize();
  EXPECT_EQ(p->Handler().Refs().count(), 2u);  // installed: the plug-in holds one
  EXPECT_EQ(p->host_context().Refs().count(), 2u);
  p->SetupProcessing(48000, 64);
  p->Activate();

  float in_l[4] = {1, 2, 3, 4}, in_r[4] = {-1, -2, -3, -4}, out_l[4] = {}, out_r[4] = {};
  const float* in[2] = {in_l, in_r};
  float* out[2] = {out_l, out_r};
  ParameterChanges changes(2, 8);
  // The probe takes the value of parameter 7 as its gain, so 4 on the left becomes 2 and -1 on the
  // right becomes -0.5.
  ASSERT_EQ(changes.Add(7, 0, 0.5), vst3::kResultOk);
  ASSERT_EQ(p->Process(in, out, 4, &changes), vst3::kResultOk);
  EXPECT_EQ(out_l[3], 2.0f);
  EXPECT_EQ(out_r[0], -0.5f);
  EXPECT_EQ(p->Normalized(7), 0.5);
  // The block of 4 frames moves the project time from 0 to 4.
  EXPECT_EQ(p->ProcessContext().projectTimeSamples, 4);
  EXPECT_TRUE(changes.Balanced());

  EXPECT_NO_THROW(p->Close());
  // The counts can still be read because closing keeps the wrapper and its host objects alive
  // until p.reset(). The module can close only after that.
  EXPECT_TRUE(p->Handler().Refs().Balanced());
  EXPECT_TRUE(p->host_context().Refs().Balanced());
  p.reset();
  EXPECT_NO_THROW(m->Close());
}

TEST(Plugin, DecodesParameterInfoAndTexts) {
  auto p = Plugin::Create(OpenProbe("Probe"));
  p->Initialize();
  const auto params = p->Parameters();
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].id, 7u);
  // The literal is split because a hex escape takes every hex digit that follows, and the final
  // "e" would be read as part of \x9F.
  EXPECT_EQ(params[0].title,
            "Gr\xC3\xB6\xC3\x9F"
            "e");
  EXPECT_EQ(params[0].short_title, "G");
  EXPECT_EQ(params[0].units, "x");
  EXPECT_EQ(params[0].default_normalized, 1.0);
  EXPECT_EQ(params[0].flags, vst3::kCanAutomate);
  // The clef lies outside the 16-bit range, so the plug-in sends two UTF-16 units, which must
  // become one four-byte UTF-8 character.
  EXPECT_EQ(p->ValueText(7, 0.75), "loud \xF0\x9D\x84\x9E");
  EXPECT_THROW(p->ValueText(8, 0.75), HostError);
  EXPECT_EQ(p->ValueFromText(7, "loud"), std::nullopt);
  EXPECT_EQ(p->PlainToNormalized(7, 1.0), 0.5);
  EXPECT_EQ(p->NormalizedToPlain(7, 0.25), 0.5);

  EXPECT_EQ(FindParameter(params, "GRÖSSE"), nullptr);  // case folding is ASCII only
  EXPECT_EQ(FindParameter(params,
                          "gr\xC3\xB6\xC3\x9F"
                          "E"),
            &params[0]);
  EXPECT_EQ(FindParameter(params, "7"), &params[0]);
  EXPECT_EQ(FindParameter(params, "8"), nullptr);
  // A numeric name must be a number to its last character, so "7x" does not fall back to ID 7.
  EXPECT_EQ(FindParameter(params, "7x"), nullptr);
  p->Close();
}

TEST(Plugin, StateRoundTripsThroughHostStreams) {
  auto p = Plugin::Create(OpenProbe("Probe"));
  p->Initialize();
  // The probe reads state in pieces of 7 bytes, so 300 bytes need many reads and the stream must
  // keep its place between them.
  std::vector<uint8_t> blob(300);
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i * 7);
  p->SetState(blob);
  EXPECT_EQ(p->GetState(), blob);
  p->Close();
}

TEST(Plugin, CloseReportsAHandlerThePlugInNeverReleased) {
  auto p = Plugin::Create(OpenProbe("ProbeLeakyHandler"));
  p->Initialize();
  EXPECT_EQ(FailureOf([&] { p->Close(); }),
            "the component handler was left with 1 plug-in references");
}

}  // namespace
}  // namespace hostkit
