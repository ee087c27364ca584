/*
 * Checks how the host frame handles a plug-in's request to resize its editor. A good request goes
 * to the window callback first and to the view's onSize second; if the view refuses, the window is
 * set back. A fake view and a fake window write to one shared log, so tests can compare the exact
 * order of calls. Other tests cover refused requests, the record of requests, and the run loop
 * that the frame offers through queryInterface.
 */
#include "hostkit/plug_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/helpers.h"

namespace hostkit {
namespace {

// A plug-in view that only knows its size; it refuses sizes wider than `widest`.
struct FakeView {
  // This must stay the first member: Iface() and Of() cast between the struct and the interface,
  // which begins with its table pointer.
  const vst3::IPlugViewVtbl* vtbl = &kVtbl;
  vst3::ViewRect rect{0, 0, 768, 512};
  int32_t widest = 2000;
  // OnSize writes through this without a check, so it must be set before a frame may resize the
  // view.
  std::vector<std::string>* log = nullptr;

  vst3::IPlugView* Iface() { return reinterpret_cast<vst3::IPlugView*>(this); }
  static FakeView& Of(vst3::IPlugView* v) { return *reinterpret_cast<FakeView*>(v); }
  static vst3::tresult GetSize(vst3::IPlugView* v, vst3::ViewRect* r) {
    *r = Of(v).rect;
    return vst3::kResultOk;
  }
  static vst3::tresult OnSize(vst3::IPlugView* v, vst3::ViewRect* r) {
    FakeView& self = Of(v);
    // Logged before the width check, so a refused size appears in the log too.
    self.log->push_back("onSize " + std::to_string(r->right - r->left));
    if (r->right - r->left > self.widest) return vst3::kResultFalse;
    self.rect = *r;
    return vst3::kResultOk;
  }
  // Only the size slots are ever called by the frame.
  static constexpr vst3::IPlugViewVtbl kVtbl = {
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, GetSize, OnSize,  nullptr, nullptr, nullptr, nullptr,
  };
};

// The frame refers to the loop and its callback uses the log and the flag, so all three are
// declared first. They then exist before the frame and outlive it.
struct Fixture {
  RunLoop loop;
  std::vector<std::string> log;
  bool window_takes = true;
  PlugFrame frame{loop, [this](int32_t w, int32_t h) {
                    log.push_back("window " + std::to_string(w) + "x" + std::to_string(h));
                    return window_takes;
                  }};
  FakeView view;
  Fixture() {
    view.log = &log;
    frame.SetView(view.Iface());
  }
  // The rectangle is taken by value, so tests can write it in braces and still give the table a
  // pointer to it.
  vst3::tresult resize(vst3::IPlugView* v, vst3::ViewRect r) {
    vst3::IPlugFrame* f = frame.Iface();
    return f->vtbl->resizeView(f, v, &r);
  }
};

TEST(PlugFrame, ResizesTheWindowThenTellsTheView) {
  Fixture x;
  EXPECT_EQ(x.resize(x.view.Iface(), {0, 0, 1152, 768}), vst3::kResultOk);
  EXPECT_EQ(x.log, (std::vector<std::string>{"window 1152x768", "onSize 1152"}));
  EXPECT_EQ(x.view.rect.bottom, 768);
}

TEST(PlugFrame, WindowGoesBackWhenTheViewRefusesTheSize) {
  Fixture x;
  EXPECT_EQ(x.resize(x.view.Iface(), {0, 0, 3000, 900}), vst3::kResultFalse);
  // 3000 is wider than the view's limit of 2000, so onSize fails. The view still has its 768x512,
  // and the window returns to that size with no second onSize.
  EXPECT_EQ(x.log, (std::vector<std::string>{"window 3000x900", "onSize 3000", "window 768x512"}));
  EXPECT_EQ(x.view.rect.right, 768);
}

TEST(PlugFrame, ViewIsNotToldWhenTheWindowCannotTakeTheSize) {
  Fixture x;
  x.window_takes = false;
  EXPECT_EQ(x.resize(x.view.Iface(), {0, 0, 1000, 600}), vst3::kResultFalse);
  // With no onSize in the log, the view keeps a size that matches the unchanged window.
  EXPECT_EQ(x.log, (std::vector<std::string>{"window 1000x600"}));
}

TEST(PlugFrame, RefusesForeignViewsAndEmptyOrHugeSizes) {
  Fixture x;
  FakeView other;
  // `other` has the right type but was never given to the frame, and it has no log, so the frame
  // must refuse without calling it.
  EXPECT_EQ(x.resize(other.Iface(), {0, 0, 800, 600}), vst3::kInvalidArgument);
  EXPECT_EQ(x.resize(x.view.Iface(), {10, 10, 10, 600}), vst3::kInvalidArgument);
  EXPECT_EQ(x.resize(x.view.Iface(), {0, 0, 800, -1}), vst3::kInvalidArgument);
  // The width is 4294967294, which does not fit in 32 bits, so a plain int32_t subtraction would
  // overflow. The size has to be judged in a wider type.
  EXPECT_EQ(x.resize(x.view.Iface(), {-2147483647, 0, 2147483647, 10}), vst3::kInvalidArgument);
  vst3::IPlugFrame* f = x.frame.Iface();
  EXPECT_EQ(f->vtbl->resizeView(f, x.view.Iface(), nullptr), vst3::kInvalidArgument);
  EXPECT_TRUE(x.log.empty());
}

TEST(PlugFrame, RecordsEveryRequestThatNamesAViewAndASize) {
  Fixture x;
  FakeView other;
  EXPECT_EQ(x.resize(x.view.Iface(), {0, 0, 1152, 768}), vst3::kResultOk);
  EXPECT_EQ(x.resize(other.Iface(), {1, 2, 801, 602}), vst3::kInvalidArgument);
  EXPECT_EQ(x.resize(x.view.Iface(), {0, 0, 0, 600}), vst3::kInvalidArgument);
  vst3::IPlugFrame* f = x.frame.Iface();
  EXPECT_EQ(f->vtbl->resizeView(f, x.view.Iface(), nullptr), vst3::kInvalidArgument);
  const auto& asked = x.frame.ResizeRequests();
  // Four requests were made and three are recorded: refused ones count too, but the one with a
  // null rectangle has no size to keep.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].view, x.view.Iface());
  EXPECT_EQ(asked[0].rect.right, 1152);
  EXPECT_EQ(asked[1].view, other.Iface());
  EXPECT_EQ(asked[1].rect.left, 1);
  EXPECT_EQ(asked[1].rect.top, 2);
  EXPECT_EQ(asked[1].rect.right, 801);
  EXPECT_EQ(asked[1].rect.bottom, 602);
  EXPECT_EQ(asked[2].rect.right, 0);
}

TEST(PlugFrame, AnswersTheRunLoopWhoseReferenceIsGivenBackThroughIt) {
  Fixture x;
  vst3::IPlugFrame* f = x.frame.Iface();
  void* obj = nullptr;
  ASSERT_EQ(f->vtbl->queryInterface(f, vst3::IRunLoop_iid.bytes, &obj), vst3::kResultOk);
  ASSERT_EQ(obj, x.loop.Iface());
  // The frame hands out the loop itself, so the new reference is counted on the loop while the
  // frame's count stays at 1. It must be released through the loop's own table.
  EXPECT_EQ(x.loop.Refs().count(), 2u);
  EXPECT_EQ(x.frame.Refs().count(), 1u);
  auto* l = static_cast<vst3::IRunLoop*>(obj);
  l->vtbl->release(l);
  EXPECT_TRUE(x.loop.Refs().Balanced());

  ExpectServes(f, {&vst3::IPlugFrame_iid, &vst3::FUnknown_iid}, vst3::IPlugView_iid,
               x.frame.Refs());
}

TEST(PlugFrame, BuiltWithoutARunLoopOffersNone) {
  // Without a loop the query must fail like one for an unknown interface, so a plug-in can tell
  // that no loop is on offer.
  PlugFrame frame([](int32_t, int32_t) { return true; });
  vst3::IPlugFrame* f = frame.Iface();
  ExpectServes(f, {&vst3::IPlugFrame_iid, &vst3::FUnknown_iid}, vst3::IRunLoop_iid, frame.Refs());
}

}  // namespace
}  // namespace hostkit
