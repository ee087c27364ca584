// Opening the embedded window where no X server can be reached: a defined error, nothing left
// open, and the next attempt is not disturbed by the last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/xserver.h"
#include "ui/native/native.h"

namespace ui::native {
namespace {

// Restores DISPLAY as the test found it.
class DisplayVariable {
 public:
  DisplayVariable() {
    if (const char* d = std::getenv("DISPLAY")) saved_ = d;
  }
  ~DisplayVariable() {
    if (saved_) {
      setenv("DISPLAY", saved_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  DisplayVariable(const DisplayVariable&) = delete;
  DisplayVariable& operator=(const DisplayVariable&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(X11Display, UnsetOrUnreachableDisplayIsAConnectionError) {
  DisplayVariable restore;
  ASSERT_NE(access("/tmp/.X11-unix/X9999", F_OK), 0) << "display :9999 must not exist here";
  struct Case {
    const char* name;
    const char* display;  // null: unset
  } cases[] = {
      {"unset", nullptr},
      {"empty", ""},
      {"no server on the display", ":9999"},
      {"not a display name", "no display at all"},
  };
  Options o;
  o.size = {300, 200};
  o.handler = [](Window&, const Event&) { return true; };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      if (c.display) {
        setenv("DISPLAY", c.display, 1);
      } else {
        unsetenv("DISPLAY");
      }
      const int fds = uitest::OpenDescriptors();
      auto r = Open(heddle::editor::EditorPlatform::kX11, 0x200001, o);
      ASSERT_FALSE(r.Ok()) << c.name;
      const std::string text = r.error().Text();
      EXPECT_EQ(text.rfind("native: X11 connection failed (error ", 0), 0u)
          << c.name << ": " << text;
      EXPECT_EQ(uitest::OpenDescriptors(), fds) << c.name << ": the connection is closed again";
    }
  }
}

}  // namespace
}  // namespace ui::native
