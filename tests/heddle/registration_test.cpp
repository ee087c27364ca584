/*
 * Checks how plugins become published factory classes: a class ID is derived from the plugin's
 * identifier, a list of plugins is registered as a unit, and the result is read back through
 * process-wide accessors. A fake plugin supplies the identity and no processor. Because the
 * published list and the factory info are global, the tests that read them first set the state
 * they rely on.
 */
#include <gtest/gtest.h>

#include "heddle/plugin/factory.h"

namespace heddle {
namespace {

class FakePlugin : public Plugin {
 public:
  explicit FakePlugin(std::string id, std::string name = "Fake") : id_(id), name_(name) {}
  std::unique_ptr<Processor> CreateProcessor() override { return nullptr; }
  Info GetInfo() override { return {id_, name_, "1", "V", "Fx"}; }

 private:
  std::string id_, name_;
};

TEST(ClassID, IsTheMarkedDigestOfTheIdentifier) {
  // md5("audio.quellmark.tarnel") = 83822b8c51e6751ce37f6086a67e43eb; byte 6 gets the high
  // nibble 4 (0x75 -> 0x45) and byte 8 the top bits 10 (0xe3 -> 0xa3).
  const ClassID expected = {0x83, 0x82, 0x2b, 0x8c, 0x51, 0xe6, 0x45, 0x1c,
                            0xa3, 0x7f, 0x60, 0x86, 0xa6, 0x7e, 0x43, 0xeb};
  EXPECT_EQ(GenerateDeterministicUid("audio.quellmark.tarnel"), expected);
  EXPECT_NE(GenerateDeterministicUid("Audio.quellmark.tarnel"), expected) << "no case folding";
}

TEST(RegisterClasses, RefusesBadListsAndKeepsThePublishedOne) {
  ASSERT_FALSE(RegisterClasses({std::make_shared<FakePlugin>("a.first", "First")}));
  const auto* published = FactoryClasses();
  ASSERT_NE(published, nullptr);

  struct Case {
    std::vector<std::shared_ptr<Plugin>> plugins;
    const char* message;
  } cases[] = {
      {{}, "register classes: at least one plugin is required"},
      {{std::make_shared<FakePlugin>("x"), nullptr}, "register class 1: plugin is nil"},
      {{std::make_shared<FakePlugin>("")}, "register class 0: plugin ID cannot be empty"},
      {{std::make_shared<FakePlugin>("dup"), std::make_shared<FakePlugin>("dup")},
       "register class 1: duplicate class ID for \"dup\""},
  };
  // Indexes in the messages count from zero, and a duplicate is reported at its second occurrence,
  // so the list "dup", "dup" names class 1.
  for (const Case& c : cases) {
    Error err = RegisterClasses(c.plugins);
    EXPECT_EQ(err.Text(), c.message);
    // Comparing pointers shows that the old list itself is still published, which equal contents
    // would not prove.
    EXPECT_EQ(FactoryClasses(), published);
  }
  Error wrapped = RegisterClasses({std::make_shared<FakePlugin>("")});
  EXPECT_EQ(wrapped.Cause().Text(), "plugin ID cannot be empty");

  ASSERT_FALSE(RegisterClasses({std::make_shared<FakePlugin>("b.one", "One"),
                                std::make_shared<FakePlugin>("b.two", "Two")}));
  // A wrong size stops the test here, before the next lines index element 1.
  ASSERT_EQ(FactoryClasses()->size(), 2u);
  EXPECT_EQ((*FactoryClasses())[1].info.name, "Two");
  EXPECT_EQ((*FactoryClasses())[1].cid, GenerateDeterministicUid("b.two"));
}

TEST(FactoryInfo, ReplacedWhole) {
  SetFactoryInfo({"Vendor", "", ""});
  EXPECT_EQ(GlobalFactoryInfo().vendor, "Vendor");
  EXPECT_EQ(GlobalFactoryInfo().url, "");
}

}  // namespace
}  // namespace heddle
