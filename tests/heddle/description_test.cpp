// What every format needs of a plug-in's description, and each format's own fields.
#include "heddle/plugin/description.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_description.h"

namespace heddle {
namespace {

// The test copies this and blanks one field at a time, so every common field must be filled here.
constexpr Description kComplete = testsupport::kTestDescription;

// Evaluated at compile time, so a test description that loses a common field stops the build.
static_assert(HasCommonFields(kComplete));

TEST(Description, TheFirstEmptyCommonFieldIsNamed) {
  struct {
    std::string_view Description::*field;
    const char* name;
  } cases[] = {{&Description::name, "name"},       {&Description::vendor, "vendor"},
               {&Description::url, "url"},         {&Description::version, "version"},
               {&Description::summary, "summary"}, {&Description::id, "id"}};
  EXPECT_EQ(MissingCommonField(kComplete), "");
  for (const auto& c : cases) {
    // A fresh copy per case leaves exactly one field blank, so the name returned can come from no
    // other.
    Description d = kComplete;
    d.*c.field = "";
    EXPECT_EQ(MissingCommonField(d), c.name);
  }
  Description no_email = kComplete;
  no_email.email = "";
  EXPECT_EQ(MissingCommonField(no_email), "") << "an e-mail address is optional";
}

}  // namespace
}  // namespace heddle
