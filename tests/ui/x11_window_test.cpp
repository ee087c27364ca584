// The embedded X11 window against a private X server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "support/pictures.h"
#include "support/window_fixture.h"
#include "support/xserver.h"
#include "ui/native/native.h"

namespace ui::native {
namespace {

using testpixels::Gradient;
using uitest::Client;
using uitest::Got;
using uitest::XServer;

// The X pixel of a 24-bit TrueColor visual with 8-bit masks at 16, 8 and 0.
uint32_t Xpixel(const pixels::RgbaImage& img, int x, int y) {
  // Packs the first three bytes of a pixel, so 0x12, 0x34, 0x56 become 0x123456. The fourth byte
  // is left out, which is why callers mask the server's value with 0xFFFFFF before comparing.
  const uint8_t* p = img.At(x, y);
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Two X connections are at work in these tests: host_->c belongs to the test, and the window under
// test holds its own. The server orders requests only within one connection, so a test syncs host_
// or pumps the window before the other side looks at the result. Events the handler receives end
// up in got_.
class X11WindowTest : public uitest::WindowTest {
 protected:
  // Gives the input mask and title defaults, so that most tests name just a parent and a size.
  std::shared_ptr<Window> OpenWindow(xcb_window_t parent, int w, int h,
                                     InputMask input = kInputHover, std::string title = "") {
    return WindowTest::OpenWindow(parent, w, h, input, std::move(title));
  }

  // The child X window the native layer created inside parent.
  xcb_window_t Child(xcb_window_t parent) {
    // A wrong count is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. With no child the result is 0, which is not a valid window id.
    auto ch = host_->Children(parent);
    EXPECT_EQ(ch.size(), 1u);
    return ch.empty() ? 0 : ch[0];
  }

  // Drains whatever the server queued so far (map, expose) and forgets it.
  void Settle(Window& w) {
    // The order matters: pumping hands the queued events to the handler, which fills got_, and
    // only then can got_ be emptied.
    w.Pump(1000);
    got_.clear();
  }
};

TEST_F(X11WindowTest, OpenChecksArgumentsBeforeConnecting) {
  // Copied before DISPLAY is overwritten, so that the real server can be put back at the end.
  const std::string display = XServer::get().Display();
  setenv("DISPLAY", ":9999", 1);  // any connection attempt would fail differently
  const int fds = uitest::OpenDescriptors();
  Options o;
  o.size = {10, 10};
  auto no_parent = Open(heddle::editor::EditorPlatform::kX11, 0, o);
  ASSERT_FALSE(no_parent.Ok());
  EXPECT_EQ(no_parent.error().Text(), "native: invalid parent or size");
  Options flat;
  flat.size = {0, 10};
  // Parent 5 is not zero, so only the zero width, and below the negative height, can cause the
  // refusal.
  EXPECT_EQ(Open(heddle::editor::EditorPlatform::kX11, 5, flat).error().Text(),
            "native: invalid parent or size");
  flat.size = {10, -1};
  EXPECT_EQ(Open(heddle::editor::EditorPlatform::kX11, 5, flat).error().Text(),
            "native: invalid parent or size");
  EXPECT_EQ(uitest::OpenDescriptors(), fds);
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_TRUE(Supports(heddle::editor::EditorPlatform::kX11));
}

TEST_F(X11WindowTest, OpenFailuresLeaveNoConnection) {
  const xcb_screen_t* s = host_->Screen();
  // An InputOnly parent.
  const xcb_window_t input_only = xcb_generate_id(host_->c);
  // An InputOnly window must have depth 0 and no border, or the server rejects the request.
  xcb_create_window(host_->c, 0, input_only, s->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // A DirectColor parent.
  xcb_visualid_t direct = 0;
  // The outer loop ends at the first depth 24 entry that yields a visual. The inner loop runs on,
  // so the last DirectColor visual of that entry is used.
  for (auto d = xcb_screen_allowed_depths_iterator(s); d.rem && !direct; xcb_depth_next(&d)) {
    if (d.data->depth != 24) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) direct = v.data->visual_id;
    }
  }
  ASSERT_NE(direct, 0u) << "the test server offers a DirectColor visual";
  const xcb_colormap_t cmap = xcb_generate_id(host_->c);
  // A window whose visual differs from its parent's needs a colormap of that same visual and an
  // explicit border pixel. With the inherited defaults the server would answer with a match error.
  xcb_create_colormap(host_->c, XCB_COLORMAP_ALLOC_NONE, cmap, s->root, direct);
  const xcb_window_t direct_parent = xcb_generate_id(host_->c);
  // Values must stand in the order of their mask bits, lowest first: border pixel, then colormap.
  const uint32_t values[] = {0, cmap};
  xcb_create_window(host_->c, 24, direct_parent, s->root, 0, 0, 10, 10, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, direct, XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP,
                    values);
  // Open looks the parents up over another connection, so the server must have created them before
  // the loop below starts.
  host_->Sync();

  // Each parent is refused for a different reason, and the exact text shows which check caught it.
  struct Case {
    const char* name;
    uintptr_t parent;
    const char* text;
  } cases[] = {
      {"no such window", 0x3FFFFFF, "native: parent window is gone"},
      {"InputOnly", input_only, "native: X11 parent is not an InputOutput window"},
      {"DirectColor", direct_parent, "native: X11 visual is not TrueColor"},
  };
  const int fds = uitest::OpenDescriptors();
  for (const Case& c : cases) {
    Options o;
    o.size = {10, 10};
    auto r = Open(heddle::editor::EditorPlatform::kX11, c.parent, o);
    ASSERT_FALSE(r.Ok()) << c.name;
    EXPECT_EQ(r.error().Text(), c.text) << c.name;
    // The result r still exists here, so the connection has to be closed by the failing Open
    // itself and not by the destruction of its result.
    EXPECT_EQ(uitest::OpenDescriptors(), fds) << c.name;
  }
  // The refusal must not leave a child window behind in a parent that does exist.
  EXPECT_TRUE(host_->Children(direct_parent).empty());
}

TEST_F(X11WindowTest, EmbedsAMappedChildWithXembedInfoAndTitle) {
  const xcb_window_t parent = host_->Parent(300, 200);
  auto win = OpenWindow(parent, 120, 80, kInputHover, "Tarnel editor");
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  auto* geom = xcb_get_geometry_reply(host_->c, xcb_get_geometry(host_->c, id), nullptr);
  ASSERT_NE(geom, nullptr);
  EXPECT_EQ(geom->x, 0);
  EXPECT_EQ(geom->y, 0);
  EXPECT_EQ(geom->width, 120);
  EXPECT_EQ(geom->height, 80);
  EXPECT_EQ(geom->border_width, 0);
  std::free(geom);
  auto* attrs =
      xcb_get_window_attributes_reply(host_->c, xcb_get_window_attributes(host_->c, id), nullptr);
  ASSERT_NE(attrs, nullptr);
  EXPECT_EQ(attrs->map_state, XCB_MAP_STATE_VIEWABLE);
  // This is the mask of the asking client. The test selected nothing on the child, so it is 0,
  // while all_event_masks below is the union over all clients and shows what the window chose.
  EXPECT_EQ(attrs->your_event_mask, 0u);
  // In X mask bits this is 0x7F for keys, buttons, crossing and pointer motion, 0x2000 for motion
  // with a button held, 0x8000 for exposure, 0x20000 for structure changes and 0x200000 for focus
  // changes.
  EXPECT_EQ(attrs->all_event_masks, 0x22A07Fu);
  std::free(attrs);

  const xcb_atom_t info = host_->Atom("_XEMBED_INFO");
  auto* prop = xcb_get_property_reply(
      host_->c, xcb_get_property(host_->c, 0, id, info, XCB_GET_PROPERTY_TYPE_ANY, 0, 16), nullptr);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->type, info);
  EXPECT_EQ(prop->format, 32);
  // The length is in bytes: two 32-bit words make 8. The 16 in the request is just an upper limit,
  // counted in 4-byte units.
  ASSERT_EQ(xcb_get_property_value_length(prop), 8);
  const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(prop));
  // The first word is the XEMBED protocol version, the second the flags, where bit 0 says the
  // window wants to be mapped.
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[1], 1u);
  std::free(prop);
  auto* name = xcb_get_property_reply(
      host_->c, xcb_get_property(host_->c, 0, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
      nullptr);
  ASSERT_NE(name, nullptr);
  // Property data carries no terminating null, so the string is built from the reported length.
  EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(name)),
                        xcb_get_property_value_length(name)),
            "Tarnel editor");
  std::free(name);

  EXPECT_TRUE(win->Alive());
  EXPECT_EQ(win->Size(), (Size{120, 80}));
  EXPECT_EQ(win->BackingSize(), (pixels::Point{120, 80}));
}

TEST_F(X11WindowTest, InputZeroSelectsOnlyTheBaseEvents) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50, 0);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  auto* attrs =
      xcb_get_window_attributes_reply(host_->c, xcb_get_window_attributes(host_->c, id), nullptr);
  ASSERT_NE(attrs, nullptr);
  // Compared with the hover mask 0x22A07F this lacks 0x73: key press and release, enter and leave,
  // and plain pointer motion. Buttons, button motion, exposure, structure and focus remain.
  EXPECT_EQ(attrs->all_event_masks, 0x22A00Cu);
  std::free(attrs);
  Settle(*win);

  xcb_motion_notify_event_t motion = uitest::MotionEvent(id, 3, 4);
  // The server passes a sent event on only to clients that selected one of the given mask bits.
  // This motion, and the key and enter events below, therefore never reach the window's
  // connection.
  host_->Send(id, XCB_EVENT_MASK_POINTER_MOTION, motion);
  host_->Send(id, XCB_EVENT_MASK_KEY_PRESS, uitest::KeyEvent(XCB_KEY_PRESS, id, 38));
  xcb_enter_notify_event_t enter{};
  enter.response_type = XCB_ENTER_NOTIFY;
  enter.event = id;
  host_->Send(id, XCB_EVENT_MASK_ENTER_WINDOW, enter);
  xcb_focus_in_event_t focus{};
  focus.response_type = XCB_FOCUS_IN;
  focus.event = id;
  focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
  // Focus changes are in the base mask, so this one does arrive. The window itself has to drop a
  // focus gain when keyboard input was not asked for.
  host_->Send(id, XCB_EVENT_MASK_FOCUS_CHANGE, focus);
  win->Pump(256);
  EXPECT_TRUE(got_.empty());

  // Motion with a button held still arrives, and so does a focus loss.
  motion.state = XCB_BUTTON_MASK_1;
  // The same record is now sent under the button motion mask, which is part of the base events, so
  // a drag can be followed without hover input.
  host_->Send(id, XCB_EVENT_MASK_BUTTON_MOTION, motion);
  focus.response_type = XCB_FOCUS_OUT;
  host_->Send(id, XCB_EVENT_MASK_FOCUS_CHANGE, focus);
  win->Pump(256);
  EXPECT_EQ(Kinds(), (std::vector<int>{kEventPointerMove, kEventFocusOut}));
}

TEST_F(X11WindowTest, PresentUploadsFramesAndChangedRows) {
  const xcb_window_t parent = host_->Parent(200, 200);
  auto win = OpenWindow(parent, 64, 48);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  const pixels::RgbaImage a = Gradient(64, 48, 0);
  // Present returns an error value that tests true on failure, so ASSERT_FALSE means success.
  ASSERT_FALSE(win->Present(a, a.Bounds()));
  win->Pump(0);  // a round trip: the uploads are done
  auto px = host_->Pixels(id, 64, 48);
  ASSERT_EQ(px.size(), 64u * 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(px[y * 64 + x] & 0xFFFFFF, Xpixel(a, x, y)) << x << "," << y;
  }

  // Only the changed rectangle is converted and sent.
  const pixels::RgbaImage b = Gradient(64, 48, 100);
  // The rectangle is half open: columns 5 to 19 and rows 10 to 19 change. All of b is passed in,
  // so a pixel of b outside that area would show that too much was sent.
  ASSERT_FALSE(win->Present(b, {{5, 10}, {20, 20}}));
  win->Pump(0);
  px = host_->Pixels(id, 64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const pixels::RgbaImage& expect = (y >= 10 && y < 20 && x >= 5 && x < 20) ? b : a;
      ASSERT_EQ(px[y * 64 + x] & 0xFFFFFF, Xpixel(expect, x, y)) << x << "," << y;
    }
  }

  // A picture of another size is sampled to the window's size.
  const pixels::RgbaImage half = Gradient(32, 24, 7);
  // The tiny rectangle must not limit the update here, because the loop below expects every window
  // pixel to come from the new picture.
  ASSERT_FALSE(win->Present(half, {{0, 0}, {1, 1}}));
  win->Pump(0);
  px = host_->Pixels(id, 64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The window is twice the picture's size in both directions, so columns 10 and 11 both show
      // source column 5. Nearest sampling is expected, without blending.
      ASSERT_EQ(px[y * 64 + x] & 0xFFFFFF, Xpixel(half, x / 2, y / 2)) << x << "," << y;
    }
  }
}

TEST_F(X11WindowTest, LargeFramesAreSplitUnderTheRequestLimit) {
  const int w = 2100, h = 2100;
  // xcb gives the limit in 4-byte units, hence the factor on the right. The frame takes 2100 *
  // 2100 * 4 = 17640000 bytes. If the server's limit were higher, the test would prove nothing, so
  // it stops here.
  ASSERT_GT(uint64_t(w) * h * 4, uint64_t(xcb_get_maximum_request_length(host_->c)) * 4)
      << "the frame must not fit in one request";
  const xcb_window_t parent = host_->Parent(w, h, 1);
  auto win = OpenWindow(parent, w, h);
  ASSERT_TRUE(win);
  const pixels::RgbaImage big = Gradient(w, h, 3);
  ASSERT_FALSE(win->Present(big, big.Bounds()));
  win->Pump(0);
  // xcb shuts a connection down when a request exceeds the limit, so a frame sent in one piece
  // would cost the window its connection.
  EXPECT_TRUE(win->Alive());
  const auto px = host_->Pixels(Child(parent), w, h);
  ASSERT_EQ(px.size(), size_t(w) * h);
  // Mismatches are counted rather than asserted one by one, so a bad frame of 4.41 million pixels
  // gives a single message.
  size_t wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) wrong += (px[size_t(y) * w + x] & 0xFFFFFF) != Xpixel(big, x, y);
  }
  EXPECT_EQ(wrong, 0u);

  // A rectangle narrower than the window but still beyond one request.
  const pixels::Rect area{{40, 0}, {2060, h}};
  // The area is 2020 pixels wide, or 16968000 bytes in total. Each row must also skip 40 pixels at
  // either side of the source, so whole rows of the picture cannot simply be passed on.
  ASSERT_GT(uint64_t(area.Width()) * h * 4, uint64_t(xcb_get_maximum_request_length(host_->c)) * 4);
  const pixels::RgbaImage other = Gradient(w, h, 11);
  ASSERT_FALSE(win->Present(other, area));
  win->Pump(0);
  EXPECT_TRUE(win->Alive());
  const auto after = host_->Pixels(Child(parent), w, h);
  ASSERT_EQ(after.size(), size_t(w) * h);
  wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixels outside the area must still show the first frame, which catches a strip placed at a
      // wrong row or column after splitting.
      const pixels::RgbaImage& expect = area.Contains(x, y) ? other : big;
      wrong += (after[size_t(y) * w + x] & 0xFFFFFF) != Xpixel(expect, x, y);
    }
  }
  EXPECT_EQ(wrong, 0u);
}

TEST_F(X11WindowTest, Depth32ParentShowsOpaquePixels) {
  const xcb_screen_t* s = host_->Screen();
  xcb_visualid_t argb = 0;
  for (auto d = xcb_screen_allowed_depths_iterator(s); d.rem && !argb; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) argb = v.data->visual_id;
    }
  }
  if (argb == 0) GTEST_SKIP() << "the test server has no depth-32 TrueColor visual";
  const xcb_colormap_t cmap = xcb_generate_id(host_->c);
  xcb_create_colormap(host_->c, XCB_COLORMAP_ALLOC_NONE, cmap, s->root, argb);
  const xcb_window_t parent = xcb_generate_id(host_->c);
  // In mask bit order: background pixel, border pixel, override redirect and colormap. Override
  // redirect keeps a window manager from handling the parent.
  const uint32_t values[] = {0, 0, 1, cmap};
  xcb_create_window(
      host_->c, 32, parent, s->root, 0, 0, 40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, argb,
      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP, values);
  xcb_map_window(host_->c, parent);
  host_->Sync();
  auto win = OpenWindow(parent, 16, 8);
  ASSERT_TRUE(win);
  const pixels::RgbaImage p = Gradient(16, 8);
  ASSERT_FALSE(win->Present(p, p.Bounds()));
  win->Pump(0);
  const auto px = host_->Pixels(Child(parent), 16, 8);
  ASSERT_EQ(px.size(), 16u * 8);
  for (int y = 0; y < 8; ++y) {
    // The whole 32-bit value is compared, without the usual mask. The top byte is alpha for such a
    // visual and must be 0xFF, or a compositor could show the window as see-through.
    for (int x = 0; x < 16; ++x) ASSERT_EQ(px[y * 16 + x], 0xFF000000u | Xpixel(p, x, y));
  }
}

// A 5-6-5 screen takes the general conversion; rows are padded to 4 bytes.
TEST_F(X11WindowTest, SixteenBitScreenGetsRescaledChannels) {
  const xcb_setup_t* setup = xcb_get_setup(host_->c);
  // The rest of the test relies on screen 2 of the server being 16 bits deep.
  ASSERT_EQ(host_->Screen(2)->root_depth, 16);
  // Image data comes in the server's byte order, so the two bytes of a pixel are joined according
  // to this flag and not to the order of the test machine.
  const bool msb = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  const xcb_window_t parent = host_->Parent(40, 40, 2);
  auto win = OpenWindow(parent, 7, 3);
  ASSERT_TRUE(win);
  const pixels::RgbaImage p = Gradient(7, 3, 200);
  // The callback names the picture each pixel should come from, so one check serves both the full
  // frame and the partial one. Pumping first makes sure the upload is done before the bytes are
  // read.
  const auto check = [&](const std::function<const pixels::RgbaImage&(int, int)>& source) {
    win->Pump(0);
    const auto raw = host_->Bytes(Child(parent), 7, 3);
    // Seven pixels of two bytes are 14 bytes, padded to 16 per row, and there are three rows.
    ASSERT_EQ(raw.size(), 3u * 16);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 7; ++x) {
        const uint8_t* s = source(x, y).At(x, y);
        // Channels are scaled with rounding, not shifted. A value of 200 gives 200 * 31 / 255 =
        // 24.3, so 24, where a shift by 3 would give 25. Green has six bits: 200 * 63 / 255 =
        // 49.4, so 49.
        const uint32_t r = uint32_t(std::lround(s[0] * 31 / 255.0));
        const uint32_t g = uint32_t(std::lround(s[1] * 63 / 255.0));
        const uint32_t b = uint32_t(std::lround(s[2] * 31 / 255.0));
        // Red sits in the top five bits, green in the middle six, blue in the low five. With 24,
        // 49 and 24 the pixel is 0xC638.
        const uint16_t want = uint16_t(r << 11 | g << 5 | b);
        const uint8_t* got16 = &raw[y * 16 + 2 * x];
        const uint16_t have =
            msb ? uint16_t(got16[0] << 8 | got16[1]) : uint16_t(got16[1] << 8 | got16[0]);
        ASSERT_EQ(have, want) << x << "," << y;
      }
    }
  };
  ASSERT_FALSE(win->Present(p, p.Bounds()));
  // The return type must be spelled out. Without it the lambda would return a copy, and the
  // reference handed on by std::function would dangle.
  check([&](int, int) -> const pixels::RgbaImage& { return p; });
  // Three columns are six bytes a row, sent padded to the server's scanline unit.
  const pixels::RgbaImage q = Gradient(7, 3, 90);
  ASSERT_FALSE(win->Present(q, {{2, 1}, {5, 3}}));
  check(
      [&](int x, int y) -> const pixels::RgbaImage& { return x >= 2 && x < 5 && y >= 1 ? q : p; });
}

// The window holds no pixels of its own: its owner hears of the last exposure of a series, once,
// and presents again; the window sends nothing by itself.
TEST_F(X11WindowTest, ExposeIsReportedOncePerSeriesAndSendsNothing) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 40, 30);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  Settle(*win);
  const pixels::RgbaImage p = Gradient(40, 30, 9);
  ASSERT_FALSE(win->Present(p, p.Bounds()));
  win->Pump(0);
  // A width and height of 0 extend the area to the window's right and bottom edges.
  xcb_clear_area(host_->c, 0, id, 0, 0, 0, 0);  // back to the black background, no expose
  host_->Sync();
  got_.clear();
  xcb_expose_event_t expose{};
  expose.response_type = XCB_EXPOSE;
  expose.window = id;
  expose.width = 40;
  expose.height = 30;
  // The count field tells how many expose events are still to follow, so only the one with 0 ends
  // the series and may be reported.
  for (uint16_t count : {2, 1, 0}) {
    expose.count = count;
    host_->Send(id, XCB_EVENT_MASK_EXPOSURE, expose);
  }
  win->Pump(256);
  // Another round trip: if the window had drawn in answer to the expose, those requests would be
  // finished before the pixels are read.
  win->Pump(0);
  EXPECT_EQ(Kinds(), (std::vector<int>{kEventExpose}));
  const auto px = host_->Pixels(id, 40, 30);
  ASSERT_EQ(px.size(), 40u * 30);
  for (uint32_t v : px) ASSERT_EQ(v & 0xFFFFFF, 0u);
}

TEST_F(X11WindowTest, PointerEventsDecode) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  Settle(*win);

  // The state column holds X bits: 1 shift, 2 caps lock, 4 control, 8 Alt, 64 Meta, and 256, 512,
  // 1024 for the left, middle and right button. X reports the state from before the event, so
  // "left down" has no button held while "left up" still has 256, expected as 1 << 1.
  struct Case {
    const char* name;
    uint8_t type, detail;
    uint16_t state;
    EventKind kind;
    Button button;
    ButtonMask buttons;
    Modifiers mods;
    double wheel_x, wheel_y;
  } cases[] = {
      {"move", XCB_MOTION_NOTIFY, 0, 1 | 256, kEventPointerMove, kButtonNone, 1 << 1, kModShift, 0,
       0},
      {"left down", XCB_BUTTON_PRESS, 1, 0, kEventPointerDown, kButtonLeft, 0, 0, 0, 0},
      {"left up", XCB_BUTTON_RELEASE, 1, 256, kEventPointerUp, kButtonLeft, 1 << 1, 0, 0, 0},
      {"middle", XCB_BUTTON_PRESS, 2, 4, kEventPointerDown, kButtonMiddle, 0, kModControl, 0, 0},
      {"right", XCB_BUTTON_PRESS, 3, 8 | 512, kEventPointerDown, kButtonRight, 1 << 2, kModAlt, 0,
       0},
      {"x1", XCB_BUTTON_PRESS, 8, 64 | 1024, kEventPointerDown, kButtonX1, 1 << 3, kModMeta, 0, 0},
      {"x2", XCB_BUTTON_RELEASE, 9, 2, kEventPointerUp, kButtonX2, 0, kModCapsLock, 0, 0},
      {"button 10", XCB_BUTTON_PRESS, 10, 0, kEventPointerDown, kButtonNone, 0, 0, 0, 0},
      {"wheel up", XCB_BUTTON_PRESS, 4, 0, kEventWheel, kButtonNone, 0, 0, 0, 1},
      {"wheel down", XCB_BUTTON_PRESS, 5, 0, kEventWheel, kButtonNone, 0, 0, 0, -1},
      {"wheel left", XCB_BUTTON_PRESS, 6, 0, kEventWheel, kButtonNone, 0, 0, -1, 0},
      {"wheel right", XCB_BUTTON_PRESS, 7, 0, kEventWheel, kButtonNone, 0, 0, 1, 0},
      {"enter", XCB_ENTER_NOTIFY, 0, 256 | 1024, kEventPointerEnter, kButtonNone, 1 << 1 | 1 << 3,
       0, 0, 0},
      {"leave", XCB_LEAVE_NOTIFY, 0, 1 | 4, kEventPointerLeave, kButtonNone, 0,
       kModShift | kModControl, 0, 0},
  };
  for (const Case& c : cases) {
    got_.clear();
    if (c.type == XCB_ENTER_NOTIFY || c.type == XCB_LEAVE_NOTIFY) {
      xcb_enter_notify_event_t en{};
      en.response_type = c.type;
      en.event = id;
      // The two coordinates differ, so swapped axes would be noticed.
      en.event_x = 11;
      en.event_y = 17;
      en.state = c.state;
      host_->Send(id, XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW, en);
    } else {
      // Button and motion records share the fields used here.
      host_->Send(id,
                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                      XCB_EVENT_MASK_POINTER_MOTION,
                  uitest::ButtonEvent(c.type, id, c.detail, 11, 17, c.state));
    }
    win->Pump(256);
    // This must be an ASSERT, because got_[0] is read right after it.
    ASSERT_EQ(got_.size(), 1u) << c.name;
    const Event& e = got_[0].event;
    EXPECT_EQ(got_[0].window, win.get()) << c.name;
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(e.x, 11) << c.name;
    EXPECT_EQ(e.y, 17) << c.name;
    EXPECT_EQ(e.button, c.button) << c.name;
    EXPECT_EQ(e.buttons, c.buttons) << c.name;
    EXPECT_EQ(e.mods, c.mods) << c.name;
    EXPECT_EQ(e.wheel_x, c.wheel_x) << c.name;
    EXPECT_EQ(e.wheel_y, c.wheel_y) << c.name;
    EXPECT_EQ(e.raw_state, c.state) << c.name;
    EXPECT_FALSE(e.precise) << c.name;
    // Wheel steps arrive from X as presses of buttons 4 to 7, but they become wheel events with no
    // clicks and no raw button. Button 10 has no name of its own, yet its number survives in
    // raw_button.
    const bool press = c.kind == kEventPointerDown || c.kind == kEventPointerUp;
    EXPECT_EQ(e.clicks, press ? 1 : 0) << c.name;
    EXPECT_EQ(e.raw_button, press ? c.detail : 0u) << c.name;
  }

  // Wheel releases are dropped; two quick clicks stay two single clicks.
  got_.clear();
  // X sends a release after every wheel press. Passing these on would report each wheel step a
  // second time.
  for (uint8_t b : {4, 5, 6, 7}) {
    host_->Send(id, XCB_EVENT_MASK_BUTTON_RELEASE,
                uitest::ButtonEvent(XCB_BUTTON_RELEASE, id, b, 0, 0));
  }
  for (int i = 0; i < 2; ++i) {
    for (uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
      host_->Send(id, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                  uitest::ButtonEvent(type, id, 1, 0, 0));
    }
  }
  win->Pump(256);
  ASSERT_EQ(Kinds(), (std::vector<int>{kEventPointerDown, kEventPointerUp, kEventPointerDown,
                                       kEventPointerUp}));
  // The second press follows at once in the same place and still counts as 1, so double clicks are
  // not counted by the window here.
  for (const Got& g : got_) EXPECT_EQ(g.event.clicks, 1);
}

// The symbol the server maps to a key code, read independently of the code under test.
struct ServerKeys {
  uint8_t min = 0;
  int per = 0;
  // One flat table: per entries for each key code, beginning with the code in min.
  std::vector<xcb_keysym_t> syms;
  explicit ServerKeys(const Client& host) {
    const xcb_setup_t* s = xcb_get_setup(host.c);
    min = s->min_keycode;
    // The last argument is a count and both ends are included, hence the + 1: codes 8 to 255 make
    // 248.
    auto* r = xcb_get_keyboard_mapping_reply(
        host.c,
        xcb_get_keyboard_mapping(host.c, s->min_keycode, s->max_keycode - s->min_keycode + 1),
        nullptr);
    per = r->keysyms_per_keycode;
    const xcb_keysym_t* k = xcb_get_keyboard_mapping_keysyms(r);
    // The symbols lie inside the reply, so they are copied before it is freed.
    syms.assign(k, k + xcb_get_keyboard_mapping_keysyms_length(r));
    std::free(r);
  }
  // Dividing the index by the row length gives the key. With min 8 and 7 symbols a key, index 212
  // is in row 30 and so belongs to code 38. A result of 0 means not found, since X key codes start
  // at 8.
  uint8_t CodeOf(xcb_keysym_t sym) const {
    for (size_t i = 0; i < syms.size(); ++i) {
      if (syms[i] == sym) return uint8_t(min + i / per);
    }
    return 0;
  }
  // Finds the first key code whose whole row is empty, or 0 if every code is in use.
  uint8_t Unused() const {
    for (size_t code = 0; code * per < syms.size(); ++code) {
      bool empty = true;
      for (int c = 0; c < per; ++c) empty = empty && syms[code * per + c] == 0;
      if (empty) return uint8_t(min + code);
    }
    return 0;
  }
};

TEST_F(X11WindowTest, KeyEventsCarrySymbolCharacterAndKey) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50, kInputKeyboard);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  Settle(*win);
  const ServerKeys keys(*host_);
  const uint8_t a = keys.CodeOf(0x61), ret = keys.CodeOf(0xFF0D);
  ASSERT_NE(a, 0);
  ASSERT_NE(ret, 0);

  // Shift selects the upper case symbol of the same key. Control leaves the symbol alone but
  // suppresses the character, so rune is 0. Return gives no character either and is reported
  // through key instead.
  struct Case {
    uint8_t type, code;
    uint16_t state;
    EventKind kind;
    uint32_t sym;
    int32_t rune;
    Key key;
    Modifiers mods;
  } cases[] = {
      {XCB_KEY_PRESS, a, 0, kEventKeyDown, 0x61, 'a', kKeyNone, 0},
      {XCB_KEY_PRESS, a, 1, kEventKeyDown, 0x41, 'A', kKeyNone, kModShift},
      {XCB_KEY_PRESS, a, 4, kEventKeyDown, 0x61, 0, kKeyNone, kModControl},
      {XCB_KEY_RELEASE, a, 0, kEventKeyUp, 0x61, 'a', kKeyNone, 0},
      {XCB_KEY_PRESS, ret, 8, kEventKeyDown, 0xFF0D, 0, kKeyEnter, kModAlt},
  };
  for (const Case& c : cases) {
    got_.clear();
    xcb_key_press_event_t ev = uitest::KeyEvent(c.type, id, c.code, c.state);
    ev.event_x = 5;  // which the window must not pass on
    host_->Send(id, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE, ev);
    win->Pump(256);
    ASSERT_EQ(got_.size(), 1u);
    const Event& e = got_[0].event;
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.raw_key, c.sym);
    EXPECT_EQ(e.rune, c.rune);
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.mods, c.mods);
    EXPECT_EQ(e.raw_state, c.state);
    EXPECT_EQ(e.X11Keycode(), c.code);
    EXPECT_EQ(e.x, 0);  // key events carry no position
  }

  // A keyboard mapping change reaches the window's map.
  const uint8_t spare = keys.Unused();
  ASSERT_NE(spare, 0);
  // The request replaces a full row, so the vector has per entries with only the first one set.
  std::vector<xcb_keysym_t> f5(keys.per, 0);
  f5[0] = 0xFFC2;
  xcb_change_keyboard_mapping(host_->c, 1, spare, uint8_t(keys.per), f5.data());
  host_->Sync();
  // The server tells clients about the new mapping. The window must take in that notice before the
  // key press is sent, and got_ is cleared afterwards so that only the key press is counted.
  win->Pump(256);
  got_.clear();
  host_->Send(id, XCB_EVENT_MASK_KEY_PRESS, uitest::KeyEvent(XCB_KEY_PRESS, id, spare));
  win->Pump(256);
  ASSERT_EQ(got_.size(), 1u);
  EXPECT_EQ(got_[0].event.key, kKeyF5);
  // An empty row returns the key code to the state in which Unused found it.
  std::vector<xcb_keysym_t> none(keys.per, 0);
  xcb_change_keyboard_mapping(host_->c, 1, spare, uint8_t(keys.per), none.data());
  host_->Sync();
}

TEST_F(X11WindowTest, FocusCrossingAndXembed) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50, kInputKeyboard);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  Settle(*win);

  // What decides is detail and mode: changes caused by a grab, by the pointer's position or by a
  // move to or from a child window are not real changes for the user. An ancestor taking the focus
  // is a real loss.
  struct Case {
    uint8_t type, detail, mode;
    bool delivered;
  } cases[] = {
      {XCB_FOCUS_IN, XCB_NOTIFY_DETAIL_NONLINEAR, XCB_NOTIFY_MODE_NORMAL, true},
      {XCB_FOCUS_IN, XCB_NOTIFY_DETAIL_INFERIOR, XCB_NOTIFY_MODE_NORMAL, false},
      {XCB_FOCUS_IN, XCB_NOTIFY_DETAIL_POINTER, XCB_NOTIFY_MODE_NORMAL, false},
      {XCB_FOCUS_IN, XCB_NOTIFY_DETAIL_NONLINEAR, XCB_NOTIFY_MODE_GRAB, false},
      {XCB_FOCUS_OUT, XCB_NOTIFY_DETAIL_NONLINEAR, XCB_NOTIFY_MODE_NORMAL, true},
      {XCB_FOCUS_OUT, XCB_NOTIFY_DETAIL_ANCESTOR, XCB_NOTIFY_MODE_NORMAL, true},
      {XCB_FOCUS_OUT, XCB_NOTIFY_DETAIL_INFERIOR, XCB_NOTIFY_MODE_NORMAL, false},
      {XCB_FOCUS_OUT, XCB_NOTIFY_DETAIL_POINTER, XCB_NOTIFY_MODE_NORMAL, false},
      {XCB_FOCUS_OUT, XCB_NOTIFY_DETAIL_NONLINEAR, XCB_NOTIFY_MODE_UNGRAB, false},
  };
  for (const Case& c : cases) {
    got_.clear();
    // Focus in and focus out share one record layout, so one struct serves both and only the type
    // differs.
    xcb_focus_in_event_t ev{};
    ev.response_type = c.type;
    ev.detail = c.detail;
    ev.event = id;
    ev.mode = c.mode;
    host_->Send(id, XCB_EVENT_MASK_FOCUS_CHANGE, ev);
    win->Pump(256);
    const EventKind want = c.type == XCB_FOCUS_IN ? kEventFocusIn : kEventFocusOut;
    EXPECT_EQ(Kinds(), c.delivered ? std::vector<int>{want} : std::vector<int>{})
        << int(c.type) << " detail " << int(c.detail) << " mode " << int(c.mode);
  }

  // Without an embedder, Focus sets the input focus directly.
  got_.clear();
  win->Focus();
  win->Pump(256);
  auto* focus = xcb_get_input_focus_reply(host_->c, xcb_get_input_focus(host_->c), nullptr);
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->focus, id);
  std::free(focus);
  EXPECT_EQ(Kinds(), (std::vector<int>{kEventFocusIn}));  // the server's own notification

  const xcb_atom_t xembed = host_->Atom("_XEMBED");
  // A window of the test plays the embedder, so that messages addressed to it can be read on the
  // test's own connection.
  const xcb_window_t embedder = host_->Parent(10, 10);
  auto message = [&](uint32_t code, uint32_t data1) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = id;
    m.type = xembed;
    m.data.data32[1] = code;
    m.data.data32[3] = data1;
    // With an empty mask the server delivers the event to the client that created the window,
    // whatever it has selected.
    host_->Send(id, 0, m);
  };
  got_.clear();
  // This message names the embedder in its first data word. It has to come first, because the
  // later call to Focus depends on the window knowing whom to ask.
  message(0, embedder);  // embedded notify
  message(4, 0);         // focus in
  message(5, 0);         // focus out
  message(2, 0);         // window deactivate
  message(1, 0);         // window activate: ignored
  message(6, 0);         // focus next: ignored
  win->Pump(256);
  // Six messages lead to three events: focus in, focus out, and a second loss for the
  // deactivation.
  EXPECT_EQ(Kinds(), (std::vector<int>{kEventFocusIn, kEventFocusOut, kEventFocusOut}));

  // With an embedder, Focus asks it for the focus instead.
  xcb_set_input_focus(host_->c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                      XCB_CURRENT_TIME);
  host_->Sync();
  while (auto* e = xcb_poll_for_event(host_->c)) std::free(e);
  // Takes in the focus loss caused by the line above, so it cannot be mistaken for an effect of
  // Focus.
  win->Pump(256);
  got_.clear();
  win->Focus();
  // Both steps are needed: the pump completes the window's request at the server, and the sync
  // then brings the resulting message into the test's queue.
  win->Pump(0);
  host_->Sync();
  bool asked = false;
  while (auto* e = xcb_poll_for_event(host_->c)) {
    // The top bit marks events made with SendEvent and is set here, so it is masked off before the
    // type is compared.
    if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
      auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
      EXPECT_EQ(m->window, embedder);
      EXPECT_EQ(m->type, xembed);
      EXPECT_EQ(m->format, 32);
      // The words are time, message code, detail and two data fields. Code 3 is the XEMBED request
      // for focus.
      const uint32_t want[5] = {0, 3, 0, 0, 0};
      EXPECT_EQ(std::memcmp(m->data.data32, want, sizeof want), 0);
      asked = true;
    }
    std::free(e);
  }
  EXPECT_TRUE(asked);
  focus = xcb_get_input_focus_reply(host_->c, xcb_get_input_focus(host_->c), nullptr);
  // The focus was moved away earlier, so finding it on the window would mean Focus had taken it
  // directly as well as asking.
  EXPECT_NE(focus->focus, id);
  std::free(focus);

  // Unmapping the window counts as a focus loss.
  got_.clear();
  // The window does not hold the X focus at this point, so the event expected below comes from the
  // unmapping itself.
  xcb_unmap_window(host_->c, id);
  host_->Sync();
  win->Pump(256);
  EXPECT_EQ(Kinds(), (std::vector<int>{kEventFocusOut}));
}

TEST_F(X11WindowTest, PumpTakesAtMostTheLimit) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  Settle(*win);
  for (int i = 0; i < 300; ++i) {
    const xcb_motion_notify_event_t motion = uitest::MotionEvent(id, i, 0);
    // An X event is 32 bytes on the wire and xcb_send_event reads that many from the buffer.
    char buffer[32] = {};
    std::memcpy(buffer, &motion, sizeof motion);
    xcb_send_event(host_->c, 0, id, XCB_EVENT_MASK_POINTER_MOTION, buffer);
  }
  host_->Sync();
  // The motions carry 0 to 299 as x. The first pump ends at x 255, the second takes the remaining
  // 300 - 256 = 44, and none is lost, merged or reordered.
  EXPECT_EQ(win->Pump(256), 256);
  EXPECT_EQ(got_.size(), 256u);
  EXPECT_EQ(got_.back().event.x, 255);
  EXPECT_EQ(win->Pump(256), 44);
  EXPECT_EQ(got_.back().event.x, 299);
  EXPECT_EQ(win->Pump(256), 0);
}

TEST_F(X11WindowTest, PumpStopsWhenAHandlerClosesTheWindow) {
  const xcb_window_t parent = host_->Parent(100, 100);
  Options o;
  o.size = {50, 50};
  o.input = kInputHover;
  int calls = 0;
  // Events that come from opening and mapping must not close the window, so the handler does
  // nothing until this is set.
  bool armed = false;
  std::shared_ptr<Window> win;
  o.handler = [&](Window& w, const Event&) {
    if (!armed) return false;
    ++calls;
    w.Close();
    win.reset();  // the last outside reference goes while the event is handled
    return true;
  };
  auto r = Open(heddle::editor::EditorPlatform::kX11, parent, o);
  ASSERT_TRUE(r.Ok());
  win = std::move(r.value());
  // The handler resets win during the pump, so the call goes through a plain pointer, and the weak
  // pointer tells afterwards whether the object is gone.
  Window* raw = win.get();
  std::weak_ptr<Window> watch = win;
  const xcb_window_t id = Child(parent);
  win->Pump(1000);
  armed = true;
  for (int i = 0; i < 5; ++i) {
    host_->Send(id, XCB_EVENT_MASK_POINTER_MOTION, uitest::MotionEvent(id, 0, 0));
  }
  // One of five queued events is handled. Pump must keep the object alive until it returns,
  // although the last outside reference has been dropped in the handler.
  EXPECT_EQ(raw->Pump(256), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired());
  // The parent still exists, so the child can only be gone because closing destroyed it.
  EXPECT_FALSE(host_->Exists(id));
}

TEST_F(X11WindowTest, CaptureGrabsThePointer) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50);
  ASSERT_TRUE(win);
  // Probes from the test's connection whether another client holds the pointer. A successful grab
  // is released at once, so probing changes nothing. The value 255 stands for a missing reply and
  // matches no grab status.
  auto grab = [&]() {
    auto* r = xcb_grab_pointer_reply(
        host_->c,
        xcb_grab_pointer(host_->c, 0, host_->Screen()->root, 0, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const uint8_t status = r ? r->status : 255;
    std::free(r);
    if (status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_pointer(host_->c, XCB_CURRENT_TIME);
    host_->Sync();
    return status;
  };
  ASSERT_TRUE(win->Capture());
  EXPECT_EQ(grab(), XCB_GRAB_STATUS_ALREADY_GRABBED);
  win->ReleaseCapture();
  // The release has to reach the server before the probe on the other connection is answered.
  win->Pump(0);
  EXPECT_EQ(grab(), XCB_GRAB_STATUS_SUCCESS);
  // Another client's grab makes the capture fail.
  auto* r = xcb_grab_pointer_reply(
      host_->c,
      xcb_grab_pointer(host_->c, 0, host_->Screen()->root, 0, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  // Waiting for the reply means the test's grab has been decided by the server before Capture is
  // tried.
  std::free(r);
  EXPECT_FALSE(win->Capture());
  xcb_ungrab_pointer(host_->c, XCB_CURRENT_TIME);
  host_->Sync();
}

TEST_F(X11WindowTest, ResizeKeepsTheFrameOnlyAtTheSameSize) {
  const xcb_window_t parent = host_->Parent(200, 200);
  auto win = OpenWindow(parent, 40, 30);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  EXPECT_EQ(win->Resize({0, 5}).Text(), "native: invalid size");
  const pixels::RgbaImage a = Gradient(40, 30, 0), b = Gradient(40, 30, 50);
  ASSERT_FALSE(win->Present(a, a.Bounds()));
  ASSERT_FALSE(win->Resize({40, 30}));
  // The stored frame stays complete, so a partial present sends only its rows.
  ASSERT_FALSE(win->Present(b, {{0, 0}, {40, 10}}));
  win->Pump(0);
  auto px = host_->Pixels(id, 40, 30);
  // Index 5 * 40 is the first pixel of row 5, inside the ten rows presented. Row 20 lies outside
  // them and must keep the first picture.
  EXPECT_EQ(px[5 * 40] & 0xFFFFFF, Xpixel(b, 0, 5));
  EXPECT_EQ(px[20 * 40] & 0xFFFFFF, Xpixel(a, 0, 20));

  ASSERT_FALSE(win->Resize({60, 50}));
  EXPECT_EQ(win->Size(), (Size{60, 50}));
  win->Pump(0);
  auto* geom = xcb_get_geometry_reply(host_->c, xcb_get_geometry(host_->c, id), nullptr);
  ASSERT_NE(geom, nullptr);
  EXPECT_EQ(geom->width, 60);
  EXPECT_EQ(geom->height, 50);
  std::free(geom);
  // After a size change the whole frame is converted even for a small rectangle.
  const pixels::RgbaImage c = Gradient(60, 50, 80);
  ASSERT_FALSE(win->Present(c, {{0, 0}, {60, 1}}));
  win->Pump(0);
  px = host_->Pixels(id, 60, 50);
  // Index 49 * 60 + 59 is the last pixel of the window. Only row 0 was named as changed, so this
  // pixel is right only if the whole frame was sent.
  EXPECT_EQ(px[49 * 60 + 59] & 0xFFFFFF, Xpixel(c, 59, 49));
}

TEST_F(X11WindowTest, DestroyedParentMakesTheWindowDead) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50);
  ASSERT_TRUE(win);
  Settle(*win);
  // Destroying a window destroys its children as well, so the window under test disappears without
  // having asked for it.
  xcb_destroy_window(host_->c, parent);
  host_->Sync();
  win->Pump(256);
  EXPECT_EQ(Kinds(), (std::vector<int>{kEventDestroyed}));
  EXPECT_FALSE(win->Alive());
  const pixels::RgbaImage p = Gradient(50, 50);
  // The text differs from that of a window closed by its owner, so callers can tell the two cases
  // apart.
  EXPECT_EQ(win->Present(p, p.Bounds()).Text(), "native: parent window is gone");
  EXPECT_EQ(win->Resize({20, 20}).Text(), "native: parent window is gone");
  // Closing is still allowed after the parent has gone, and the size then reads as zero.
  win->Close();
  EXPECT_EQ(win->Size(), (Size{0, 0}));
}

TEST_F(X11WindowTest, ClosedWindowRefusesEverything) {
  const xcb_window_t parent = host_->Parent(100, 100);
  auto win = OpenWindow(parent, 50, 50);
  ASSERT_TRUE(win);
  const xcb_window_t id = Child(parent);
  // Counted while the window is open, so the expected fds - 1 means its connection is closed
  // exactly once, even with two calls to Close.
  const int fds = uitest::OpenDescriptors();
  win->Close();
  win->Close();
  EXPECT_EQ(uitest::OpenDescriptors(), fds - 1);
  EXPECT_FALSE(host_->Exists(id));
  EXPECT_FALSE(win->Alive());
  EXPECT_FALSE(win->Capture());
  EXPECT_EQ(win->Size(), (Size{0, 0}));
  EXPECT_EQ(win->BackingSize(), (pixels::Point{0, 0}));
  EXPECT_EQ(win->Resize({10, 10}).Text(), "native: window closed");
  EXPECT_EQ(win->SetClipboardText("x").Text(), "native: window closed");
  PopupOptions po;
  po.size = {10, 10};
  EXPECT_EQ(win->OpenPopup(po).error().Text(), "native: window closed");
  EXPECT_EQ(win->Pump(256), 0);
  // These three have no result to check. They must simply do nothing on a closed window, and the
  // empty got_ shows that no event came from any of them, not even an answer to the clipboard
  // request.
  win->Focus();
  win->ReleaseCapture();
  win->RequestClipboardText();
  EXPECT_TRUE(got_.empty());
}

}  // namespace
}  // namespace ui::native
