/*
 * Checks how a plug-in bundle is found, loaded, described and closed, using probe bundles that
 * each behave well or fail in one chosen way. Failures are compared by their message, since that
 * text must tell a user which bundle or step is at fault. Closing comes last in a module's life:
 * it expects the instances to be gone and reports factory references that remain. The final test
 * changes the process environment and puts the earlier value back.
 */
#include "hostkit/module.h"

#include <gtest/gtest.h>

#include "host/helpers.h"
#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"

namespace hostkit {
namespace {

TEST(Module, LibraryLivesInsideTheBundleFolder) {
  EXPECT_EQ(BundleLibrary("/x/Tarnel.vst3"), "/x/Tarnel.vst3/Contents/x86_64-linux/Tarnel.so");
  // With a trailing slash the last path component is empty, so the library name has to come from
  // the folder before it.
  EXPECT_EQ(BundleLibrary("/x/Tarnel.vst3/"), "/x/Tarnel.vst3/Contents/x86_64-linux/Tarnel.so");
}

TEST(Module, ReadsFactoryAndClassInformation) {
  auto m = OpenProbe("Probe");
  const FactoryInfo f = m->factory_info();
  EXPECT_EQ(f.vendor, "Probe Works");
  EXPECT_EQ(f.url, "https://probe.invalid");
  EXPECT_EQ(f.email, "");
  EXPECT_EQ(f.flags, vst3::kFactoryUnicode);
  const auto classes = m->Classes();
  ASSERT_EQ(classes.size(), 1u);
  // Sixteen bytes become 32 upper-case hex digits in stored order, with leading zeros kept.
  EXPECT_EQ(HexId(classes[0].cid), "50524F424500010203040506070809FF");
  EXPECT_EQ(classes[0].cardinality, vst3::kManyInstances);
  EXPECT_EQ(classes[0].category, "Audio Module Class");
  EXPECT_EQ(classes[0].name, "Probe");
  EXPECT_TRUE(m->FactoryAnswers(vst3::IPluginFactory_iid));
  EXPECT_FALSE(m->FactoryAnswers(vst3::IPluginFactory2_iid));
  EXPECT_NO_THROW(m->Close());
}

TEST(Module, NamesWhatIsWrongWithABundle) {
  const auto missing = ProbeBundle("Missing");
  EXPECT_EQ(FailureOf([&] { Module::Open(missing); }),
            "no VST 3 bundle folder at " + missing.string());
  const auto empty = ProbeBundle("Empty");
  // An existing but empty folder gets past the folder check, so the failure must come from the
  // missing library.
  std::filesystem::create_directories(empty);
  EXPECT_EQ(FailureOf([&] { Module::Open(empty); }),
            "bundle " + empty.string() + " has no library " + BundleLibrary(empty).string());
  EXPECT_EQ(FailureOf([&] { OpenProbe("ProbeRefusingEntry"); }),
            "ModuleEntry of " + BundleLibrary(ProbeBundle("ProbeRefusingEntry")).string() +
                " returned false");
}

TEST(Module, CloseReportsAFactoryThatKeepsReferences) {
  auto m = OpenProbe("ProbeLeakyFactory");
  // The message is searched for a part of its text, so the test does not depend on the wording
  // around it.
  EXPECT_NE(FailureOf([&] { m->Close(); }).find("the factory still counts 1 references"),
            std::string::npos);
}

TEST(Module, CloseRefusesWhileAnInstanceUsesTheModule) {
  auto m = OpenProbe("Probe");
  auto p = Plugin::Create(m);
  EXPECT_EQ(FailureOf([&] { m->Close(); }), "module still used by 1 plug-in instance(s)");
  // The instance must be closed and destroyed before the module can close; the refused attempt
  // above leaves the module usable for this.
  p->Close();
  p.reset();
  EXPECT_NO_THROW(m->Close());
}

TEST(TestBundle, FollowsTheEnvironmentVariable) {
  const char* saved = std::getenv(kBundleVariable);
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  setenv(kBundleVariable, ProbeBundle("Probe").c_str(), 1);
  EXPECT_EQ(FindTestBundle(), ProbeBundle("Probe"));
  EXPECT_EQ(OpenTestBundle()->Classes().at(0).name, "Probe");
  setenv(kBundleVariable, ProbeBundle("Missing").c_str(), 1);
  EXPECT_EQ(FindTestBundle(), std::nullopt);
  EXPECT_NE(FailureOf([] { OpenTestBundle(); }).find("is not built"), std::string::npos);
  unsetenv(kBundleVariable);
  EXPECT_NE(FailureOf([] { OpenTestBundle(); }).find("TARNEL_BUNDLE is not set"),
            std::string::npos);
  if (saved) setenv(kBundleVariable, keep.c_str(), 1);
}

}  // namespace
}  // namespace hostkit
