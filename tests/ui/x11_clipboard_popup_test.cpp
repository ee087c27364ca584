// CLIPBOARD exchange and popup windows against a private X server.
#include <gtest/gtest.h>

#include <cstring>

#include "ui/native/native.h"
#include "xserver.h"

namespace ui::native {
namespace {

using uitest::Client;
using uitest::XServer;

struct Got {
  Window* window;
  Event event;
};

class X11ClipboardPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::get().running()) {
      GTEST_SKIP() << "no X server for the clipboard and popup tests: " << uitest::kXvfb
                   << " is missing or could not start";
    }
    host = std::make_unique<Client>();
    clipboard = host->atom("CLIPBOARD");
    utf8 = host->atom("UTF8_STRING");
    targets = host->atom("TARGETS");
  }

  std::shared_ptr<Window> open(xcb_window_t parent, int w, int h) {
    Options o;
    o.Size = {w, h};
    o.Input = InputHover | InputKeyboard;
    o.Handler = [this](Window& win, const Event& e) {
      got.push_back({&win, e});
      return true;
    };
    auto r = Open(kX11EmbedWindowID, parent, o);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text());
    return r.ok() ? r.value() : nullptr;
  }

  std::vector<Event> clipboardEvents() const {
    std::vector<Event> out;
    for (const Got& g : got) {
      if (g.event.Kind == EventClipboard) out.push_back(g.event);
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
  Answer ask(Window& owner, xcb_atom_t target, xcb_atom_t property) {
    const xcb_window_t requestor = host->parent(1, 1);
    xcb_convert_selection(host->c, requestor, clipboard, target, property, XCB_CURRENT_TIME);
    host->sync();
    Answer a;
    bool answered = false;
    uitest::until([&] { owner.Pump(256); },
                  [&] {
                    host->sync();
                    while (auto* e = xcb_poll_for_event(host->c)) {
                      if ((e->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
                        auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
                        EXPECT_EQ(n->requestor, requestor);
                        EXPECT_EQ(n->target, target);
                        a.property = n->property;
                        answered = true;
                      }
                      std::free(e);
                    }
                    return answered;
                  });
    EXPECT_TRUE(answered);
    if (a.property != XCB_NONE) {
      auto* r = xcb_get_property_reply(host->c,
                                       xcb_get_property(host->c, 1, requestor, a.property,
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

  std::unique_ptr<Client> host;
  std::vector<Got> got;
  xcb_atom_t clipboard = 0, utf8 = 0, targets = 0;
};

TEST_F(X11ClipboardPopupTest, OfferedTextSizeLimits) {
  auto win = open(host->parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  EXPECT_EQ(win->SetClipboardText("").text(), "native: clipboard text empty or too long");
  EXPECT_EQ(win->SetClipboardText(std::string(65537, 'x')).text(),
            "native: clipboard text empty or too long");
  ASSERT_FALSE(win->SetClipboardText(std::string(65536, 'x')));
  auto* owner =
      xcb_get_selection_owner_reply(host->c, xcb_get_selection_owner(host->c, clipboard), nullptr);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->owner, host->children(host->children(host->screen()->root).back()).at(0));
  std::free(owner);
  const Answer a = ask(*win, utf8, host->atom("P"));
  EXPECT_EQ(a.bytes, std::string(65536, 'x'));
}

TEST_F(X11ClipboardPopupTest, AnswersTargetsUtf8StringAndRefusals) {
  auto win = open(host->parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  ASSERT_FALSE(
      win->SetClipboardText("\xE2\x82\xAC"
                            "5"));  // euro sign, digit 5
  const xcb_atom_t prop = host->atom("ANSWER");

  const Answer t = ask(*win, targets, prop);
  EXPECT_EQ(t.property, prop);
  EXPECT_EQ(t.type, XCB_ATOM_ATOM);
  EXPECT_EQ(t.format, 32);
  ASSERT_EQ(t.bytes.size(), 12u);
  uint32_t offered[3];
  std::memcpy(offered, t.bytes.data(), 12);
  EXPECT_EQ(offered[0], targets);
  EXPECT_EQ(offered[1], utf8);
  EXPECT_EQ(offered[2], XCB_ATOM_STRING);

  const Answer u = ask(*win, utf8, prop);
  EXPECT_EQ(u.type, utf8);
  EXPECT_EQ(u.format, 8);
  EXPECT_EQ(u.bytes,
            "\xE2\x82\xAC"
            "5");

  const Answer s = ask(*win, XCB_ATOM_STRING, prop);
  EXPECT_EQ(s.type, XCB_ATOM_STRING);
  EXPECT_EQ(s.bytes, "?5");

  EXPECT_EQ(ask(*win, host->atom("image/png"), prop).property, XCB_ATOM_NONE);

  // An old requestor without a property gets the data in a property named like the target.
  const Answer old = ask(*win, utf8, XCB_NONE);
  EXPECT_EQ(old.property, utf8);
  EXPECT_EQ(old.bytes,
            "\xE2\x82\xAC"
            "5");
}

TEST_F(X11ClipboardPopupTest, LatinOneAndInvalidBytesForString) {
  auto win = open(host->parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  // é (U+00E9), a stray continuation byte, an overlong '/', a surrogate, and a 4-byte emoji.
  ASSERT_FALSE(win->SetClipboardText("caf\xC3\xA9 \x80 \xC0\xAF \xED\xA0\x80 \xF0\x9F\x8E\xB8!"));
  EXPECT_EQ(ask(*win, XCB_ATOM_STRING, host->atom("S")).bytes, "caf\xE9 ? ?? ??? ?!");
}

TEST_F(X11ClipboardPopupTest, LosingTheSelectionClearsTheOffer) {
  auto win = open(host->parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  ASSERT_FALSE(win->SetClipboardText("mine"));
  const xcb_window_t owner = host->children(host->children(host->screen()->root).back()).at(0);
  // A request addressed straight to the window, as the server would pass one on.
  auto request = [&](const xcb_window_t requestor) {
    xcb_selection_request_event_t r{};
    r.response_type = XCB_SELECTION_REQUEST;
    r.owner = owner;
    r.requestor = requestor;
    r.selection = clipboard;
    r.target = utf8;
    r.property = host->atom("Q");
    host->send(owner, 0, r);
    xcb_atom_t property = 1;
    uitest::until([&] { win->Pump(256); },
                  [&] {
                    host->sync();
                    bool done = false;
                    while (auto* e = xcb_poll_for_event(host->c)) {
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
  EXPECT_EQ(request(host->parent(1, 1)), host->atom("Q"));
  const xcb_window_t thief = host->parent(1, 1);
  xcb_set_selection_owner(host->c, thief, clipboard, XCB_CURRENT_TIME);
  host->sync();
  win->Pump(256);
  EXPECT_EQ(request(host->parent(1, 1)), XCB_ATOM_NONE);
}

TEST_F(X11ClipboardPopupTest, RoundTripBetweenTwoWindows) {
  auto a = open(host->parent(50, 50), 20, 20);
  auto b = open(host->parent(50, 50), 20, 20);
  ASSERT_TRUE(a && b);
  const std::string text = "h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC";
  ASSERT_FALSE(a->SetClipboardText(text));
  b->RequestClipboardText();
  ASSERT_TRUE(uitest::until(
      [&] {
        a->Pump(256);
        b->Pump(256);
      },
      [&] { return !clipboardEvents().empty(); }));
  const auto events = clipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].Ok);
  EXPECT_EQ(events[0].Text, text);
  EXPECT_EQ(got.back().window, b.get());
  // The requestor window is gone again.
  const xcb_window_t bid = host->children(host->children(host->screen()->root).back()).at(0);
  EXPECT_TRUE(host->children(bid).empty());
}

// The host as an owner that only offers STRING, answering by hand.
TEST_F(X11ClipboardPopupTest, FallsBackToStringAndConvertsLatinOne) {
  auto win = open(host->parent(50, 50), 20, 20);
  ASSERT_TRUE(win);
  const xcb_window_t owner = host->parent(1, 1);
  xcb_set_selection_owner(host->c, owner, clipboard, XCB_CURRENT_TIME);
  host->sync();
  win->RequestClipboardText();
  std::vector<xcb_atom_t> asked;
  ASSERT_TRUE(uitest::until(
      [&] {
        win->Pump(256);
        host->sync();
        while (auto* e = xcb_poll_for_event(host->c)) {
          if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
            asked.push_back(r->target);
            xcb_selection_notify_event_t n{};
            n.response_type = XCB_SELECTION_NOTIFY;
            n.requestor = r->requestor;
            n.selection = r->selection;
            n.target = r->target;
            n.time = r->time;
            if (r->target == XCB_ATOM_STRING) {
              const char latin1[] = "caf\xE9 \xB5";
              xcb_change_property(host->c, XCB_PROP_MODE_REPLACE, r->requestor, r->property,
                                  XCB_ATOM_STRING, 8, 6, latin1);
              n.property = r->property;
            }
            host->send(r->requestor, 0, n);
          }
          std::free(e);
        }
      },
      [&] { return !clipboardEvents().empty(); }));
  EXPECT_EQ(asked, (std::vector<xcb_atom_t>{utf8, XCB_ATOM_STRING}));
  const auto events = clipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].Ok);
  EXPECT_EQ(events[0].Text, "caf\xC3\xA9 \xC2\xB5");
}

TEST_F(X11ClipboardPopupTest, ASecondRequestReplacesThePendingOne) {
  const xcb_window_t parent = host->parent(50, 50);
  auto win = open(parent, 20, 20);
  ASSERT_TRUE(win);
  const xcb_window_t id = host->children(parent).at(0);
  const xcb_window_t owner = host->parent(1, 1);
  xcb_set_selection_owner(host->c, owner, clipboard, XCB_CURRENT_TIME);
  host->sync();
  win->RequestClipboardText();
  win->RequestClipboardText();
  win->Pump(256);
  EXPECT_EQ(host->children(id).size(), 1u);
  // Both requests reach the owner; answering both delivers only the second.
  std::vector<xcb_selection_request_event_t> requests;
  uitest::until([] {},
                [&] {
                  host->sync();
                  while (auto* e = xcb_poll_for_event(host->c)) {
                    if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
                      requests.push_back(*reinterpret_cast<xcb_selection_request_event_t*>(e));
                    }
                    std::free(e);
                  }
                  return requests.size() == 2;
                });
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    xcb_change_property(host->c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, utf8, 8, 2, "ok");
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.property = r.property;
    // The first requestor is gone: it is addressed by a synthetic event to the window's
    // connection instead, which must ignore it.
    host->send(r.requestor == requests[0].requestor ? id : r.requestor, 0, n);
  }
  uitest::until([&] { win->Pump(256); }, [&] { return !clipboardEvents().empty(); });
  for (int i = 0; i < 5; ++i) win->Pump(256);
  const auto events = clipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].Ok);
  EXPECT_EQ(events[0].Text, "ok");
  EXPECT_TRUE(host->children(id).empty());
}

TEST_F(X11ClipboardPopupTest, DeadWindowAnswersAPasteAtOnce) {
  const xcb_window_t parent = host->parent(50, 50);
  auto win = open(parent, 20, 20);
  ASSERT_TRUE(win);
  xcb_destroy_window(host->c, parent);
  host->sync();
  win->Pump(256);
  got.clear();
  win->RequestClipboardText();
  const auto events = clipboardEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].Ok);
  EXPECT_EQ(win->SetClipboardText("x").text(), "native: clipboard text empty or too long");
  PopupOptions po;
  po.Size = {10, 10};
  EXPECT_EQ(win->OpenPopup(po).error().text(), "native: parent window is gone");
}

struct Geometry {
  int x, y, w, h;
  bool operator==(const Geometry&) const = default;
};

TEST_F(X11ClipboardPopupTest, PopupsStayOnTheScreen) {
  auto win = open(host->parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  const xcb_window_t root = host->screen()->root;
  ASSERT_EQ(host->screen()->width_in_pixels, 1024);
  ASSERT_EQ(host->screen()->height_in_pixels, 768);
  struct Case {
    Point at;
    Geometry placed;
  } cases[] = {
      {{900, 700}, {824, 468, 200, 300}},
      {{-50, 10}, {0, 10, 200, 300}},
      {{30, -7}, {30, 0, 200, 300}},
      {{10, 20}, {10, 20, 200, 300}},
  };
  for (const Case& c : cases) {
    const auto before = host->children(root);
    PopupOptions po;
    po.At = c.at;
    po.Size = {200, 300};
    po.Title = "list";
    auto popup = win->OpenPopup(po);
    ASSERT_TRUE(popup.ok()) << popup.error().text();
    const auto after = host->children(root);
    ASSERT_EQ(after.size(), before.size() + 1);
    const xcb_window_t pid = after.back();  // stacked on top
    auto* g = xcb_get_geometry_reply(host->c, xcb_get_geometry(host->c, pid), nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ((Geometry{g->x, g->y, g->width, g->height}), c.placed) << c.at.X << "," << c.at.Y;
    std::free(g);
    auto* a =
        xcb_get_window_attributes_reply(host->c, xcb_get_window_attributes(host->c, pid), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->override_redirect);
    EXPECT_EQ(a->map_state, XCB_MAP_STATE_VIEWABLE);
    std::free(a);
    popup.value()->Close();
    EXPECT_EQ(host->children(root).size(), before.size());
  }

  // At the pointer: its root position.
  xcb_warp_pointer(host->c, XCB_NONE, root, 0, 0, 0, 0, 123, 45);
  host->sync();
  PopupOptions po;
  po.AtPointer = true;
  po.Size = {50, 60};
  auto popup = win->OpenPopup(po);
  ASSERT_TRUE(popup.ok());
  auto* g = xcb_get_geometry_reply(host->c, xcb_get_geometry(host->c, host->children(root).back()),
                                   nullptr);
  EXPECT_EQ((Geometry{g->x, g->y, g->width, g->height}), (Geometry{123, 45, 50, 60}));
  std::free(g);
  popup.value()->Close();
  EXPECT_EQ(win->OpenPopup({{0, 0}, false, {0, 4}, "", {}}).error().text(),
            "native: invalid popup size");
}

TEST_F(X11ClipboardPopupTest, PopupGrabsInputAndGetsItsOwnEvents) {
  auto win = open(host->parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  std::vector<Got> popupGot;
  PopupOptions po;
  po.At = {10, 10};
  po.Size = {80, 40};
  po.Handler = [&](Window& w, const Event& e) {
    popupGot.push_back({&w, e});
    return true;
  };
  auto popup = win->OpenPopup(po);
  ASSERT_TRUE(popup.ok()) << popup.error().text();
  const xcb_window_t pid = host->children(host->screen()->root).back();
  win->Pump(256);
  got.clear();
  popupGot.clear();

  // Both grabs are held.
  auto* p = xcb_grab_pointer_reply(
      host->c,
      xcb_grab_pointer(host->c, 0, host->screen()->root, 0, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  EXPECT_EQ(p->status, XCB_GRAB_STATUS_ALREADY_GRABBED);
  std::free(p);
  auto* k =
      xcb_grab_keyboard_reply(host->c,
                              xcb_grab_keyboard(host->c, 0, host->screen()->root, XCB_CURRENT_TIME,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                              nullptr);
  EXPECT_EQ(k->status, XCB_GRAB_STATUS_ALREADY_GRABBED);
  std::free(k);

  xcb_button_press_event_t press{};
  press.response_type = XCB_BUTTON_PRESS;
  press.detail = 1;
  press.event = pid;
  press.event_x = 7;
  press.event_y = 9;
  host->send(pid, XCB_EVENT_MASK_BUTTON_PRESS, press);
  xcb_key_press_event_t key{};
  key.response_type = XCB_KEY_PRESS;
  key.detail = 9;
  key.event = pid;
  host->send(pid, XCB_EVENT_MASK_KEY_PRESS, key);
  EXPECT_EQ(popup.value()->Pump(256), 0);  // its events come through the owner
  EXPECT_TRUE(popupGot.empty());
  win->Pump(256);
  ASSERT_EQ(popupGot.size(), 2u);
  EXPECT_EQ(popupGot[0].window, popup.value().get());
  EXPECT_EQ(popupGot[0].event.Kind, EventPointerDown);
  EXPECT_EQ(popupGot[0].event.X, 7);
  EXPECT_EQ(popupGot[0].event.Y, 9);
  EXPECT_EQ(popupGot[1].event.Kind, EventKeyDown);
  EXPECT_TRUE(got.empty());

  // A popup shows frames like any window.
  std::vector<uint8_t> pix(80 * 40 * 4, 0);
  for (size_t i = 0; i < pix.size(); i += 4) pix[i] = 0xC8, pix[i + 2] = 0x11;
  ASSERT_FALSE(popup.value()->Present({pix.data(), 320, {{0, 0}, {80, 40}}}, {{0, 0}, {80, 40}}));
  win->Pump(0);
  const auto px = host->pixels(pid, 80, 40);
  ASSERT_FALSE(px.empty());
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xC80011u);
  EXPECT_EQ(px[80 * 40 - 1] & 0xFFFFFF, 0xC80011u);

  // Closing the main window closes the popup first; its handler hears nothing more.
  win->Close();
  EXPECT_TRUE(popup.value()->Closed());
  EXPECT_FALSE(host->exists(pid));
  host->send(pid, XCB_EVENT_MASK_BUTTON_PRESS, press);
  EXPECT_EQ(popupGot.size(), 2u);
  p = xcb_grab_pointer_reply(
      host->c,
      xcb_grab_pointer(host->c, 0, host->screen()->root, 0, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  EXPECT_EQ(p->status, XCB_GRAB_STATUS_SUCCESS);
  std::free(p);
  xcb_ungrab_pointer(host->c, XCB_CURRENT_TIME);
  host->sync();
}

TEST_F(X11ClipboardPopupTest, PopupHandlerMayCloseItsPopup) {
  auto win = open(host->parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  int calls = 0;
  PopupOptions po;
  po.Size = {30, 30};
  po.Handler = [&](Window& w, const Event&) {
    ++calls;
    w.Close();
    return true;
  };
  std::weak_ptr<Window> watch;
  xcb_window_t pid = 0;
  {
    auto popup = win->OpenPopup(po);
    ASSERT_TRUE(popup.ok());
    watch = popup.value();
    pid = host->children(host->screen()->root).back();
  }
  ASSERT_FALSE(watch.expired());  // the owner keeps its open popups
  xcb_key_press_event_t key{};
  key.response_type = XCB_KEY_PRESS;
  key.detail = 9;
  key.event = pid;
  for (int i = 0; i < 3; ++i) host->send(pid, XCB_EVENT_MASK_KEY_PRESS, key);
  win->Pump(256);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(host->exists(pid));
  EXPECT_FALSE(win->Closed());

  // Closing through a plain pointer while only the owner holds the popup.
  Window* raw = nullptr;
  {
    auto popup = win->OpenPopup(po);
    ASSERT_TRUE(popup.ok());
    raw = popup.value().get();
    watch = popup.value();
  }
  raw->Close();
  EXPECT_TRUE(watch.expired());
}

TEST_F(X11ClipboardPopupTest, PopupFailsWhenAnotherClientHoldsThePointer) {
  auto win = open(host->parent(400, 300), 400, 300);
  ASSERT_TRUE(win);
  const xcb_window_t root = host->screen()->root;
  auto* p = xcb_grab_pointer_reply(
      host->c,
      xcb_grab_pointer(host->c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                       XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  ASSERT_EQ(p->status, XCB_GRAB_STATUS_SUCCESS);
  std::free(p);
  const auto before = host->children(root);
  PopupOptions po;
  po.Size = {30, 30};
  auto popup = win->OpenPopup(po);
  ASSERT_FALSE(popup.ok());
  EXPECT_EQ(popup.error().text(), "native: popup could not grab input");
  EXPECT_EQ(host->children(root), before);
  xcb_ungrab_pointer(host->c, XCB_CURRENT_TIME);
  host->sync();
  // The keyboard was not left grabbed either.
  auto* k = xcb_grab_keyboard_reply(host->c,
                                    xcb_grab_keyboard(host->c, 0, root, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
  EXPECT_EQ(k->status, XCB_GRAB_STATUS_SUCCESS);
  std::free(k);
  xcb_ungrab_keyboard(host->c, XCB_CURRENT_TIME);
  host->sync();
}

}  // namespace
}  // namespace ui::native
