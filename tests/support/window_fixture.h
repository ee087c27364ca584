// The fixture of the native window tests: the test's own X client plays the host, and every
// window opened here records the events its handler is given.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/skip.h"
#include "support/xserver.h"
#include "ui/native/native.h"

namespace uitest {

struct Got {
  ui::native::Window* window;
  ui::native::Event event;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::get().Running()) {
      TARNEL_SKIP_MISSING() << "no X server for the window tests: " << kXvfb
                            << " is missing or could not start";
    }
    host_ = std::make_unique<Client>();
  }

  // A child of parent whose handler records into got_ and uses every event.
  std::shared_ptr<ui::native::Window> OpenWindow(xcb_window_t parent, int w, int h,
                                                 ui::native::InputMask input,
                                                 std::string title = "") {
    ui::native::Options o;
    o.size = {w, h};
    o.title = std::move(title);
    o.input = input;
    o.handler = [this](ui::native::Window& win, const ui::native::Event& e) {
      got_.push_back({&win, e});
      return true;
    };
    auto r = ui::native::Open(heddle::editor::EditorPlatform::kX11, parent, o);
    EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.error().Text());
    return r.Ok() ? r.value() : nullptr;
  }

  std::vector<int> Kinds() const {
    std::vector<int> k;
    for (const Got& g : got_) k.push_back(g.event.kind);
    return k;
  }

  std::unique_ptr<Client> host_;
  std::vector<Got> got_;
};

}  // namespace uitest
