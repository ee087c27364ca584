#include "hostkit/module.h"

#include <gtest/gtest.h>

#include "hostkit/host_error.h"
#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"

namespace hostkit {
namespace {

std::filesystem::path probe(const char* name) {
  return std::filesystem::path(PROBE_BUNDLES) / (std::string(name) + ".vst3");
}

std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const HostError& e) {
    return e.what();
  }
  return "(no failure)";
}

TEST(Module, LibraryLivesInsideTheBundleFolder) {
  EXPECT_EQ(bundleLibrary("/x/Tarnel.vst3"), "/x/Tarnel.vst3/Contents/x86_64-linux/Tarnel.so");
  EXPECT_EQ(bundleLibrary("/x/Tarnel.vst3/"), "/x/Tarnel.vst3/Contents/x86_64-linux/Tarnel.so");
}

TEST(Module, ReadsFactoryAndClassInformation) {
  auto m = Module::open(probe("Probe"));
  const FactoryInfo f = m->factoryInfo();
  EXPECT_EQ(f.vendor, "Probe Works");
  EXPECT_EQ(f.url, "https://probe.invalid");
  EXPECT_EQ(f.email, "");
  EXPECT_EQ(f.flags, 16);
  const auto classes = m->classes();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(hexId(classes[0].cid), "50524F424500010203040506070809FF");
  EXPECT_EQ(classes[0].cardinality, 0x7FFFFFFF);
  EXPECT_EQ(classes[0].category, "Audio Module Class");
  EXPECT_EQ(classes[0].name, "Probe");
  EXPECT_TRUE(m->factoryAnswers(vst3::IPluginFactory_iid));
  EXPECT_FALSE(m->factoryAnswers(vst3::IPluginFactory2_iid));
  EXPECT_NO_THROW(m->close());
}

TEST(Module, NamesWhatIsWrongWithABundle) {
  const auto missing = std::filesystem::path(PROBE_BUNDLES) / "Missing.vst3";
  EXPECT_EQ(failureOf([&] { Module::open(missing); }),
            "no VST 3 bundle folder at " + missing.string());
  const auto empty = std::filesystem::path(PROBE_BUNDLES) / "Empty.vst3";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(failureOf([&] { Module::open(empty); }),
            "bundle " + empty.string() + " has no library " + bundleLibrary(empty).string());
  EXPECT_EQ(
      failureOf([&] { Module::open(probe("ProbeRefusingEntry")); }),
      "ModuleEntry of " + bundleLibrary(probe("ProbeRefusingEntry")).string() + " returned false");
}

TEST(Module, CloseReportsAFactoryThatKeepsReferences) {
  auto m = Module::open(probe("ProbeLeakyFactory"));
  EXPECT_NE(failureOf([&] { m->close(); }).find("the factory still counts 1 references"),
            std::string::npos);
}

TEST(Module, CloseRefusesWhileAnInstanceUsesTheModule) {
  auto m = Module::open(probe("Probe"));
  auto p = Plugin::create(m);
  EXPECT_EQ(failureOf([&] { m->close(); }), "module still used by 1 plug-in instance(s)");
  p->close();
  p.reset();
  EXPECT_NO_THROW(m->close());
}

TEST(TestBundle, FollowsTheEnvironmentVariable) {
  const char* saved = std::getenv(kBundleVariable);
  const std::string keep = saved ? saved : "";
  setenv(kBundleVariable, probe("Probe").c_str(), 1);
  EXPECT_EQ(findTestBundle(), probe("Probe"));
  EXPECT_EQ(openTestBundle()->classes().at(0).name, "Probe");
  setenv(kBundleVariable, (std::string(PROBE_BUNDLES) + "/Missing.vst3").c_str(), 1);
  EXPECT_EQ(findTestBundle(), std::nullopt);
  EXPECT_NE(failureOf([] { openTestBundle(); }).find("is not built"), std::string::npos);
  unsetenv(kBundleVariable);
  EXPECT_NE(failureOf([] { openTestBundle(); }).find("TARNEL_BUNDLE is not set"),
            std::string::npos);
  if (saved) setenv(kBundleVariable, keep.c_str(), 1);
}

}  // namespace
}  // namespace hostkit
