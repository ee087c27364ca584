// CLIPBOARD exchange and popup windows against a private X server.
#include <gtest/gtest.h>

#include <cstring>

#include "support/pictures.h"
#include "support/window_fixture.h"
#include "support/xserver.h"
#include "ui/native/native.h"

namespace ui::native {
namespace {

using uitest::Client;
using uitest::Got;
using uitest::XServer;

// The test's own connection, host_, plays the other clients: owner, requestor or rival for a grab.
// The window under test handles its events when it is pumped, so a test has to pump it before
// expecting an answer. Events delivered to the fixture's windows collect in got_.
class X11ClipboardPopupTest : public uitest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A skip in the base's SetUp returns from that function only, so without this check the atoms
    // would be requested in a skipped test too.
    if (IsSkipped()) return;
    clipboard_ = host_->Atom("CLIPBOARD");
    utf8_ = host_->Atom("UTF8_STRING");
    targets_ = host_->Atom("TARGETS");
  }

  std::shared_ptr<Window> OpenWindow(xcb_window_t parent, int w, int h) {
    return WindowTest::OpenWindow(parent, w, h, kInputHover | kInputKeyboard);
  }

  std::vector<Event> ClipboardEvents() const {
    std::vector<Event> out;
    for (const Got& g : got_) {
      if (g.event.kind == kEventClipboard) out.push_back(g.event);
    }
    return out;
  }

  // The host's own request for the CLIPBOARD in target; pumps the owner until the answer
  // arrives and returns the answer's property (None for a refusal) and its bytes.
  struct Answer {
    xcb_atom_t property = 0;
    xcb_atom_t type = 0;
    int format = 0;
    std::string bytes;
  };
  Answer Ask(Window& owner, xcb_atom_t target, xcb_atom_t property) {
    // A window made for this request, so that a property left by an earlier answer cannot be taken
    // for the new one.
    const xcb_window_t requestor = host_->Parent(1, 1);
    xcb_convert_selection(host_->c, requestor, clipboard_, target, property, XCB_CURRENT_TIME);
    host_->Sync();
    Answer a;
    bool answered = false;
    // The first function lets the owner work and the second looks for the result, in turns.
    // Waiting on the host's connection alone would not end, since the owner answers while it is
    // pumped.
    uitest::Until([&] { owner.Pump(256); },
                  [&] {
                    // The round trip brings in events that the server has already sent, so the
                    // poll below can find them.
                    host_->Sync();
                    while (auto* e = xcb_poll_for_event(host_->c)) {
                      // The top bit marks an event that a client sent. A selection owner sends its
                      // notification that way, so the bit has to be masked off before comparing.
                      if ((e->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
                        auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
                        EXPECT_EQ(n->requestor, requestor);
                        EXPECT_EQ(n->target, target);
                        a.property = n->property;
                        answered = true;
                      }
                      // Events from xcb are allocated with malloc and belong to the caller, and so
                      // do the replies.
                      std::free(e);
                    }
                    return answered;
                  });
    EXPECT_TRUE(answered);
    if (a.property != XCB_NONE) {
      // The 1 asks the server to delete the property once it is read completely. The length counts
      // units of 4 bytes, so the limit is 4 MiB, well above the longest text offered here.
      auto* r = xcb_get_property_reply(host_->c,
                                       xcb_get_property(host_->c, 1, requestor, a.property,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                       nullptr);
      if (r != nullptr) {
        a.type = r->type;
        a.format = r->format;
        a.bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                       xcb_get_property_value_length(r));
        std::free(r);
      }
    }
    return a;
  }

  xcb_atom_t clipboard_ = 0, utf8_ = 0, targets_ = 0;
};

// Accepts 1 to 65536 bytes and refuses 0 and 65537. The longest text is also fetched, to show that
// it arrives whole in one property.
TEST_F(X11ClipboardPopupTest, OfferedTextSizeLimits) {
  auto win = OpenWindow(host_->Parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  EXPECT_EQ(win->SetClipboardText("").Text(), "native: clipboard text empty or too long");
  EXPECT_EQ(win->SetClipboardText(std::string(65537, 'x')).Text(),
            "native: clipboard text empty or too long");
  ASSERT_FALSE(win->SetClipboardText(std::string(65536, 'x')));
  auto* owner = xcb_get_selection_owner_reply(
      host_->c, xcb_get_selection_owner(host_->c, clipboard_), nullptr);
  ASSERT_NE(owner, nullptr);
  // The newest child of the root is the parent just made, and its first child is the window under
  // test. That window itself must own the selection.
  EXPECT_EQ(owner->owner, host_->Children(host_->Children(host_->Screen()->root).back()).at(0));
  std::free(owner);
  const Answer a = Ask(*win, utf8_, host_->Atom("P"));
  EXPECT_EQ(a.bytes, std::string(65536, 'x'));
}

TEST_F(X11ClipboardPopupTest, AnswersTargetsUtf8StringAndRefusals) {
  auto win = OpenWindow(host_->Parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  ASSERT_FALSE(
      win->SetClipboardText("\xE2\x82\xAC"
                            "5"));  // euro sign, digit 5
  const xcb_atom_t prop = host_->Atom("ANSWER");

  const Answer t = Ask(*win, targets_, prop);
  EXPECT_EQ(t.property, prop);
  EXPECT_EQ(t.type, XCB_ATOM_ATOM);
  EXPECT_EQ(t.format, 32);
  ASSERT_EQ(t.bytes.size(), 12u);
  // Format 32 means items of 4 bytes, so three atoms make 12 bytes. They are copied out because
  // the string's buffer is not an array of atoms.
  uint32_t offered[3];
  std::memcpy(offered, t.bytes.data(), 12);
  EXPECT_EQ(offered[0], targets_);
  EXPECT_EQ(offered[1], utf8_);
  EXPECT_EQ(offered[2], XCB_ATOM_STRING);

  const Answer u = Ask(*win, utf8_, prop);
  EXPECT_EQ(u.type, utf8_);
  EXPECT_EQ(u.format, 8);
  EXPECT_EQ(u.bytes,
            "\xE2\x82\xAC"
            "5");

  const Answer s = Ask(*win, XCB_ATOM_STRING, prop);
  EXPECT_EQ(s.type, XCB_ATOM_STRING);
  // The euro sign has no Latin-1 form and becomes one question mark, although it takes three bytes
  // in UTF-8.
  EXPECT_EQ(s.bytes, "?5");

  // A target that is not offered still gets an answer, with no property in it. Without one the
  // requestor would keep waiting.
  EXPECT_EQ(Ask(*win, host_->Atom("image/png"), prop).property, XCB_ATOM_NONE);

  // An old requestor without a property gets the data in a property named like the target.
  const Answer old = Ask(*win, utf8_, XCB_NONE);
  EXPECT_EQ(old.property, utf8_);
  EXPECT_EQ(old.bytes,
            "\xE2\x82\xAC"
            "5");
}

TEST_F(X11ClipboardPopupTest, LatinOneAndInvalidBytesForString) {
  auto win = OpenWindow(host_->Parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  // é (U+00E9), a stray continuation byte, an overlong '/', a surrogate, and a 4-byte emoji.
  ASSERT_FALSE(win->SetClipboardText("caf\xC3\xA9 \x80 \xC0\xAF \xED\xA0\x80 \xF0\x9F\x8E\xB8!"));
  // A valid character outside Latin-1 gives one question mark, while invalid input gives one for
  // each byte. The stray byte becomes one, the overlong form two, the surrogate three, and the
  // four bytes of the emoji a single one.
  EXPECT_EQ(Ask(*win, XCB_ATOM_STRING, host_->Atom("S")).bytes, "caf\xE9 ? ?? ??? ?!");
}

TEST_F(X11ClipboardPopupTest, LosingTheSelectionClearsTheOffer) {
  auto win = OpenWindow(host_->Parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  ASSERT_FALSE(win->SetClipboardText("mine"));
  const xcb_window_t owner = host_->Children(host_->Children(host_->Screen()->root).back()).at(0);
  // A request addressed straight to the window, as the server would pass one on.
  auto request = [&](const xcb_window_t requestor) {
    xcb_selection_request_event_t r{};
    r.response_type = XCB_SELECTION_REQUEST;
    r.owner = owner;
    r.requestor = requestor;
    r.selection = clipboard_;
    r.target = utf8_;
    r.property = host_->Atom("Q");
    host_->Send(owner, 0, r);
    // Starts with a value that neither check expects, so a missing answer cannot pass as a
    // refusal, which is 0.
    xcb_atom_t property = 1;
    uitest::Until([&] { win->Pump(256); },
                  [&] {
                    host_->Sync();
                    bool done = false;
                    while (auto* e = xcb_poll_for_event(host_->c)) {
                      if ((e->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
                        property = reinterpret_cast<xcb_selection_notify_event_t*>(e)->property;
                        done = true;
                      }
                      std::free(e);
                    }
                    return done;
                  });
    return property;
  };
  EXPECT_EQ(request(host_->Parent(1, 1)), host_->Atom("Q"));
  const xcb_window_t thief = host_->Parent(1, 1);
  // Taking the selection makes the server send a SelectionClear to the old owner. The window has
  // to be pumped before the next request, so that it has dropped its text by then.
  xcb_set_selection_owner(host_->c, thief, clipboard_, XCB_CURRENT_TIME);
  host_->Sync();
  win->Pump(256);
  EXPECT_EQ(request(host_->Parent(1, 1)), XCB_ATOM_NONE);
}

TEST_F(X11ClipboardPopupTest, RoundTripBetweenTwoWindows) {
  auto a = OpenWindow(host_->Parent(50, 50), 20, 20);
  auto b = OpenWindow(host_->Parent(50, 50), 20, 20);
  ASSERT_TRUE(a && b);
  const std::string text = "h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC";
  ASSERT_FALSE(a->SetClipboardText(text));
  b->RequestClipboardText();
  // Both windows are pumped in turn: a has to answer the request, and b has to collect the answer.
  ASSERT_TRUE(uitest::Until(
      [&] {
        a->Pump(256);
        b->Pump(256);
      },
      [&] { return !ClipboardEvents().empty(); }));
  const auto events = ClipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].ok);
  EXPECT_EQ(events[0].text, text);
  // The text is reported to the window that asked, not to the one that owned it.
  EXPECT_EQ(got_.back().window, b.get());
  // The requestor window is gone again.
  const xcb_window_t bid = host_->Children(host_->Children(host_->Screen()->root).back()).at(0);
  EXPECT_TRUE(host_->Children(bid).empty());
}

// The host as an owner that only offers STRING, answering by hand.
TEST_F(X11ClipboardPopupTest, FallsBackToStringAndConvertsLatinOne) {
  auto win = OpenWindow(host_->Parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  const xcb_window_t owner = host_->Parent(1, 1);
  xcb_set_selection_owner(host_->c, owner, clipboard_, XCB_CURRENT_TIME);
  host_->Sync();
  win->RequestClipboardText();
  std::vector<xcb_atom_t> asked;
  ASSERT_TRUE(uitest::Until(
      [&] {
        win->Pump(256);
        host_->Sync();
        while (auto* e = xcb_poll_for_event(host_->c)) {
          if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
            asked.push_back(r->target);
            // The event starts zeroed, so its property stays None unless the branch below sets it.
            // The request for UTF8_STRING is therefore refused, which must make the window ask
            // again for STRING.
            xcb_selection_notify_event_t n{};
            n.response_type = XCB_SELECTION_NOTIFY;
            n.requestor = r->requestor;
            n.selection = r->selection;
            n.target = r->target;
            n.time = r->time;
            if (r->target == XCB_ATOM_STRING) {
              const char latin1[] = "caf\xE9 \xB5";
              // Six items of 8 bits: the array's closing zero is not part of the text. The byte E9
              // must come back as C3 A9 and B5 as C2 B5.
              xcb_change_property(host_->c, XCB_PROP_MODE_REPLACE, r->requestor, r->property,
                                  XCB_ATOM_STRING, 8, 6, latin1);
              n.property = r->property;
            }
            host_->Send(r->requestor, 0, n);
          }
          std::free(e);
        }
      },
      [&] { return !ClipboardEvents().empty(); }));
  // UTF8_STRING is tried first, and STRING once after its refusal.
  EXPECT_EQ(asked, (std::vector<xcb_atom_t>{utf8_, XCB_ATOM_STRING}));
  const auto events = ClipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].ok);
  EXPECT_EQ(events[0].text, "caf\xC3\xA9 \xC2\xB5");
}

TEST_F(X11ClipboardPopupTest, ASecondRequestReplacesThePendingOne) {
  const xcb_window_t parent = host_->Parent(50, 50);
  auto win = OpenWindow(parent, 20, 20);
  ASSERT_TRUE(win);
  const xcb_window_t id = host_->Children(parent).at(0);
  const xcb_window_t owner = host_->Parent(1, 1);
  xcb_set_selection_owner(host_->c, owner, clipboard_, XCB_CURRENT_TIME);
  host_->Sync();
  win->RequestClipboardText();
  win->RequestClipboardText();
  win->Pump(256);
  // Each request uses a child window of its own to receive the answer. One child left after two
  // requests means that the first was destroyed when the second began.
  EXPECT_EQ(host_->Children(id).size(), 1u);
  // Both requests reach the owner; answering both delivers only the second.
  std::vector<xcb_selection_request_event_t> requests;
  // Nothing needs pumping here, since the requests were already sent and arrive on the host's
  // connection.
  uitest::Until([] {},
                [&] {
                  host_->Sync();
                  while (auto* e = xcb_poll_for_event(host_->c)) {
                    if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
                      requests.push_back(*reinterpret_cast<xcb_selection_request_event_t*>(e));
                    }
                    std::free(e);
                  }
                  return requests.size() == 2;
                });
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    // For the first request this has no effect, because its requestor window no longer exists. The
    // second one finds its text here.
    xcb_change_property(host_->c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, utf8_, 8, 2,
                        "ok");
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.property = r.property;
    // The first requestor is gone: it is addressed by a synthetic event to the window's
    // connection instead, which must ignore it.
    host_->Send(r.requestor == requests[0].requestor ? id : r.requestor, 0, n);
  }
  uitest::Until([&] { win->Pump(256); }, [&] { return !ClipboardEvents().empty(); });
  // The extra rounds give a second event time to appear, which the count below would then catch.
  for (int i = 0; i < 5; ++i) win->Pump(256);
  const auto events = ClipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].ok);
  EXPECT_EQ(events[0].text, "ok");
  EXPECT_TRUE(host_->Children(id).empty());
}

// The parent's destruction takes the window with it, without a call to Close. A paste must then be
// answered with a failed event during the call itself, as no answer can come from a server window
// that is gone.
TEST_F(X11ClipboardPopupTest, DeadWindowAnswersAPasteAtOnce) {
  const xcb_window_t parent = host_->Parent(50, 50);
  auto win = OpenWindow(parent, 20, 20);
  ASSERT_TRUE(win);
  xcb_destroy_window(host_->c, parent);
  host_->Sync();
  // The window learns of its destruction from an event, so it has to be pumped before it can act
  // as a dead one.
  win->Pump(256);
  got_.clear();
  win->RequestClipboardText();
  const auto events = ClipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].ok);
  EXPECT_EQ(win->SetClipboardText("x").Text(), "native: clipboard text empty or too long");
  PopupOptions po;
  po.size = {10, 10};
  EXPECT_EQ(win->OpenPopup(po).error().Text(), "native: parent window is gone");
}

// The generated comparison lets a test check position and size in one expectation.
struct Geometry {
  int x, y, w, h;
  bool operator==(const Geometry&) const = default;
};

TEST_F(X11ClipboardPopupTest, PopupsStayOnTheScreen) {
  auto win = OpenWindow(host_->Parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  const xcb_window_t root = host_->Screen()->root;
  // The expected positions depend on this screen size. A popup of 200 by 300 asked for at (900,
  // 700) has to move to 1024 - 200 = 824 and 768 - 300 = 468, and a negative coordinate becomes 0.
  ASSERT_EQ(host_->Screen()->width_in_pixels, 1024);
  ASSERT_EQ(host_->Screen()->height_in_pixels, 768);
  struct Case {
    pixels::Point at;
    Geometry placed;
  } cases[] = {
      {{900, 700}, {824, 468, 200, 300}},
      {{-50, 10}, {0, 10, 200, 300}},
      {{30, -7}, {30, 0, 200, 300}},
      {{10, 20}, {10, 20, 200, 300}},
  };
  for (const Case& c : cases) {
    const auto before = host_->Children(root);
    PopupOptions po;
    po.at = c.at;
    po.size = {200, 300};
    po.title = "list";
    auto popup = win->OpenPopup(po);
    ASSERT_TRUE(popup.Ok()) << popup.error().Text();
    const auto after = host_->Children(root);
    ASSERT_EQ(after.size(), before.size() + 1);
    const xcb_window_t pid = after.back();  // stacked on top
    auto* g = xcb_get_geometry_reply(host_->c, xcb_get_geometry(host_->c, pid), nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ((Geometry{g->x, g->y, g->width, g->height}), c.placed) << c.at.x << "," << c.at.y;
    std::free(g);
    auto* a = xcb_get_window_attributes_reply(host_->c, xcb_get_window_attributes(host_->c, pid),
                                              nullptr);
    ASSERT_NE(a, nullptr);
    // Override-redirect tells a window manager not to place or decorate the window, so the popup
    // stays where it was put.
    EXPECT_TRUE(a->override_redirect);
    EXPECT_EQ(a->map_state, XCB_MAP_STATE_VIEWABLE);
    std::free(a);
    popup.value()->Close();
    // Close must remove the window from the server at once, without a further pump.
    EXPECT_EQ(host_->Children(root).size(), before.size());
  }

  // At the pointer: its root position.
  xcb_warp_pointer(host_->c, XCB_NONE, root, 0, 0, 0, 0, 123, 45);
  host_->Sync();
  PopupOptions po;
  po.at_pointer = true;
  po.size = {50, 60};
  auto popup = win->OpenPopup(po);
  ASSERT_TRUE(popup.Ok());
  auto* g = xcb_get_geometry_reply(
      host_->c, xcb_get_geometry(host_->c, host_->Children(root).back()), nullptr);
  EXPECT_EQ((Geometry{g->x, g->y, g->width, g->height}), (Geometry{123, 45, 50, 60}));
  std::free(g);
  popup.value()->Close();
  // A width of 0 is refused before a window is made; X does not allow windows without area.
  EXPECT_EQ(win->OpenPopup({{0, 0}, false, {0, 4}, "", {}}).error().Text(),
            "native: invalid popup size");
}

TEST_F(X11ClipboardPopupTest, PopupGrabsInputAndGetsItsOwnEvents) {
  auto win = OpenWindow(host_->Parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  std::vector<Got> popup_got;
  PopupOptions po;
  po.at = {10, 10};
  po.size = {80, 40};
  po.handler = [&](Window& w, const Event& e) {
    popup_got.push_back({&w, e});
    return true;
  };
  auto popup = win->OpenPopup(po);
  ASSERT_TRUE(popup.Ok()) << popup.error().Text();
  const xcb_window_t pid = host_->Children(host_->Screen()->root).back();
  // Handles the events that came from opening the popup and then drops them, so the counts below
  // cover only the events sent by this test.
  win->Pump(256);
  got_.clear();
  popup_got.clear();

  // Both grabs are held.
  auto* p = xcb_grab_pointer_reply(
      host_->c,
      xcb_grab_pointer(host_->c, 0, host_->Screen()->root, 0, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  // The server gives this status when another client holds the grab, which shows from outside that
  // the popup took it.
  EXPECT_EQ(p->status, XCB_GRAB_STATUS_ALREADY_GRABBED);
  std::free(p);
  auto* k = xcb_grab_keyboard_reply(
      host_->c,
      xcb_grab_keyboard(host_->c, 0, host_->Screen()->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                        XCB_GRAB_MODE_ASYNC),
      nullptr);
  EXPECT_EQ(k->status, XCB_GRAB_STATUS_ALREADY_GRABBED);
  std::free(k);

  const xcb_button_press_event_t press = uitest::ButtonEvent(XCB_BUTTON_PRESS, pid, 1, 7, 9);
  host_->Send(pid, XCB_EVENT_MASK_BUTTON_PRESS, press);
  host_->Send(pid, XCB_EVENT_MASK_KEY_PRESS, uitest::KeyEvent(XCB_KEY_PRESS, pid, 9));
  // Pumping the popup must neither handle nor lose the two events: it returns 0, and they are
  // still there when the owner is pumped.
  EXPECT_EQ(popup.value()->Pump(256), 0);  // its events come through the owner
  EXPECT_TRUE(popup_got.empty());
  win->Pump(256);
  ASSERT_EQ(popup_got.size(), 2u);
  EXPECT_EQ(popup_got[0].window, popup.value().get());
  EXPECT_EQ(popup_got[0].event.kind, kEventPointerDown);
  EXPECT_EQ(popup_got[0].event.x, 7);
  EXPECT_EQ(popup_got[0].event.y, 9);
  EXPECT_EQ(popup_got[1].event.kind, kEventKeyDown);
  // The main window's handler must not hear of events that were addressed to the popup.
  EXPECT_TRUE(got_.empty());

  // A popup shows frames like any window.
  const pixels::RgbaImage frame = testpixels::Filled({{0, 0}, {80, 40}}, {0xC8, 0, 0x11, 0});
  ASSERT_FALSE(popup.value()->Present(frame, frame.Bounds()));
  win->Pump(0);
  const auto px = host_->Pixels(pid, 80, 40);
  ASSERT_FALSE(px.empty());
  // The top byte is masked off, since the colour takes the lower 24 bits only. Red C8, green 00
  // and blue 11 make C80011.
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xC80011u);
  EXPECT_EQ(px[80 * 40 - 1] & 0xFFFFFF, 0xC80011u);

  // Closing the main window closes the popup first; its handler hears nothing more.
  win->Close();
  EXPECT_TRUE(popup.value()->Closed());
  EXPECT_FALSE(host_->Exists(pid));
  // The popup's window is gone, so this press has no receiver, and the handler's list must stay at
  // two.
  host_->Send(pid, XCB_EVENT_MASK_BUTTON_PRESS, press);
  EXPECT_EQ(popup_got.size(), 2u);
  p = xcb_grab_pointer_reply(
      host_->c,
      xcb_grab_pointer(host_->c, 0, host_->Screen()->root, 0, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  // The grab can be taken now, so closing released the popup's own. The test then gives it back.
  EXPECT_EQ(p->status, XCB_GRAB_STATUS_SUCCESS);
  std::free(p);
  xcb_ungrab_pointer(host_->c, XCB_CURRENT_TIME);
  host_->Sync();
}

// The handler closes the popup that is calling it. The object has to last until the handler
// returns and then be freed, while the main window stays open.
TEST_F(X11ClipboardPopupTest, PopupHandlerMayCloseItsPopup) {
  auto win = OpenWindow(host_->Parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  int calls = 0;
  PopupOptions po;
  po.size = {30, 30};
  po.handler = [&](Window& w, const Event&) {
    ++calls;
    w.Close();
    return true;
  };
  // Watches the popup's lifetime without extending it.
  std::weak_ptr<Window> watch;
  xcb_window_t pid = 0;
  {
    auto popup = win->OpenPopup(po);
    ASSERT_TRUE(popup.Ok());
    // The result's shared pointer ends with this block, which leaves the owner's as the only
    // strong one.
    watch = popup.value();
    pid = host_->Children(host_->Screen()->root).back();
  }
  ASSERT_FALSE(watch.expired());  // the owner keeps its open popups
  const xcb_key_press_event_t key = uitest::KeyEvent(XCB_KEY_PRESS, pid, 9);
  // Three keys are queued before the pump. The first closes the popup, so the other two must be
  // dropped, and calls stays at 1.
  for (int i = 0; i < 3; ++i) host_->Send(pid, XCB_EVENT_MASK_KEY_PRESS, key);
  win->Pump(256);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(host_->Exists(pid));
  EXPECT_FALSE(win->Closed());

  // Closing through a plain pointer while only the owner holds the popup.
  Window* raw = nullptr;
  {
    auto popup = win->OpenPopup(po);
    ASSERT_TRUE(popup.Ok());
    raw = popup.value().get();
    watch = popup.value();
  }
  // Close makes the owner give up the last strong pointer, so the popup is freed during this call
  // and raw must not be used afterwards.
  raw->Close();
  EXPECT_TRUE(watch.expired());
}

TEST_F(X11ClipboardPopupTest, PopupFailsWhenAnotherClientHoldsThePointer) {
  auto win = OpenWindow(host_->Parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  const xcb_window_t root = host_->Screen()->root;
  // The host takes the pointer first, so the popup's own attempt has to fail.
  auto* p = xcb_grab_pointer_reply(
      host_->c,
      xcb_grab_pointer(host_->c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                       XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  ASSERT_EQ(p->status, XCB_GRAB_STATUS_SUCCESS);
  std::free(p);
  const auto before = host_->Children(root);
  PopupOptions po;
  po.size = {30, 30};
  auto popup = win->OpenPopup(po);
  ASSERT_FALSE(popup.Ok());
  EXPECT_EQ(popup.error().Text(), "native: popup could not grab input");
  // The same list as before: the window made for the failed popup must not stay behind on the
  // screen.
  EXPECT_EQ(host_->Children(root), before);
  xcb_ungrab_pointer(host_->c, XCB_CURRENT_TIME);
  host_->Sync();
  // The keyboard was not left grabbed either.
  auto* k = xcb_grab_keyboard_reply(host_->c,
                                    xcb_grab_keyboard(host_->c, 0, root, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
  // Success means that no other client holds the keyboard, so a popup that fails on one grab does
  // not keep the other.
  EXPECT_EQ(k->status, XCB_GRAB_STATUS_SUCCESS);
  std::free(k);
  xcb_ungrab_keyboard(host_->c, XCB_CURRENT_TIME);
  host_->Sync();
}

}  // namespace
}  // namespace ui::native
