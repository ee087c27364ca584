// A private X server for one test program, small client-side helpers, and the input records a
// test sends as the server would.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

inline constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Starts Xvfb on the first free display from :57 with three screens: 1024 x 768, a large
// one for frames beyond the request limit, and a 16-bit one. DISPLAY names it for the code under
// test.
class XServer {
 public:
  static XServer& get() {
    static XServer server;
    return server;
  }
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  const std::string& Display() const { return display_; }

 private:
  XServer() {
    if (access(kXvfb, X_OK) != 0) return;
    for (int n = 57; n < 120 && pid_ <= 0; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (access(lock.c_str(), F_OK) == 0 || access(sock.c_str(), F_OK) == 0) continue;
      TryStart(n);
    }
  }
  ~XServer() {
    if (pid_ > 0) Stop(pid_);
  }

  // The server checks for a termination request just before it sleeps, so a signal landing in
  // between leaves it asleep until its next timer, ten minutes on: the request is repeated until
  // the server ends, and a server that still lives after five seconds is killed.
  static void Stop(pid_t pid) {
    for (int ms = 0; ms < 5000; ++ms) {
      if (ms % 50 == 0) kill(pid, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  void TryStart(int n) {
    const std::string name = ":" + std::to_string(n);
    const pid_t pid = fork();
    if (pid == 0) {
      // A crashed test program must not leave its server behind.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() == 1) _exit(1);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      execl(kXvfb, kXvfb, name.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
            "1024x768x24", "-screen", "1", "2200x2200x24", "-screen", "2", "320x240x16",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) return;
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (waitpid(pid, nullptr, WNOHANG) == pid) return;  // lost the display to someone
      xcb_connection_t* c = xcb_connect(name.c_str(), nullptr);
      const bool ok = xcb_connection_has_error(c) == 0;
      xcb_disconnect(c);
      if (ok && LockOwner(n) != pid) break;  // another program's server took the number
      if (ok) {
        pid_ = pid;
        display_ = name;
        setenv("DISPLAY", name.c_str(), 1);
        return;
      }
    }
    Stop(pid);
  }

  // The server process named in the display's lock file.
  static pid_t LockOwner(int n) {
    char text[32] = {};
    const int fd = open(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), O_RDONLY);
    if (fd < 0) return -1;
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    return got > 0 ? static_cast<pid_t>(std::atol(text)) : -1;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// The test's own client: plays the host, other applications and the user's input.
struct Client {
  xcb_connection_t* c;
  Client() : c(xcb_connect(XServer::get().Display().c_str(), nullptr)) {}
  ~Client() { xcb_disconnect(c); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const xcb_screen_t* Screen(int n = 0) const {
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < n; ++i) xcb_screen_next(&it);
    return it.data;
  }
  void Sync() const { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

  // A mapped top-level window on the given screen, the embedder of the window under test.
  xcb_window_t Parent(int width, int height, int screen_no = 0, uint32_t event_mask = 0) const {
    const xcb_screen_t* s = Screen(screen_no);
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {s->white_pixel, 1, event_mask};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, 0, 0, uint16_t(width), uint16_t(height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, w);
    Sync();
    return w;
  }

  std::vector<xcb_window_t> Children(xcb_window_t w) const {
    std::vector<xcb_window_t> out;
    auto* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (r == nullptr) return out;
    const xcb_window_t* ch = xcb_query_tree_children(r);
    out.assign(ch, ch + xcb_query_tree_children_length(r));
    std::free(r);
    return out;
  }

  bool Exists(xcb_window_t w) const {
    xcb_generic_error_t* err = nullptr;
    auto* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &err);
    std::free(err);
    std::free(r);
    return r != nullptr;
  }

  xcb_atom_t Atom(const std::string& name) const {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()),
                                    nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    std::free(r);
    return a;
  }

  // Raw ZPixmap bytes of a drawable.
  std::vector<uint8_t> Bytes(xcb_drawable_t d, int width, int height) const {
    std::vector<uint8_t> out;
    auto* r = xcb_get_image_reply(c,
                                  xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, d, 0, 0,
                                                uint16_t(width), uint16_t(height), ~0u),
                                  nullptr);
    if (r == nullptr) return out;
    out.assign(xcb_get_image_data(r), xcb_get_image_data(r) + xcb_get_image_data_length(r));
    std::free(r);
    return out;
  }

  // ZPixmap pixels of a 32-bits-per-pixel window, least significant byte first.
  std::vector<uint32_t> Pixels(xcb_drawable_t d, int width, int height) const {
    const std::vector<uint8_t> bytes = Bytes(d, width, height);
    std::vector<uint32_t> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
      const uint8_t* p = &bytes[4 * i];
      out[i] = p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
    }
    return out;
  }

  // Sends a 32-byte event record to w, as another client or the user's input would.
  template <typename E>
  void Send(xcb_window_t w, uint32_t mask, const E& ev) const {
    char buffer[32] = {};
    static_assert(sizeof(E) <= 32);
    std::memcpy(buffer, &ev, sizeof(E));
    xcb_send_event(c, 0, w, mask, buffer);
    Sync();
  }
};

// A button press or release at (x, y) of window w; state holds the buttons and modifiers down
// before the event.
inline xcb_button_press_event_t ButtonEvent(uint8_t type, xcb_window_t w, uint8_t button, int x,
                                            int y, uint16_t state = 0) {
  xcb_button_press_event_t ev{};
  ev.response_type = type;
  ev.detail = button;
  ev.event = w;
  ev.event_x = int16_t(x);
  ev.event_y = int16_t(y);
  ev.state = state;
  return ev;
}

inline xcb_motion_notify_event_t MotionEvent(xcb_window_t w, int x, int y, uint16_t state = 0) {
  xcb_motion_notify_event_t ev{};
  ev.response_type = XCB_MOTION_NOTIFY;
  ev.event = w;
  ev.event_x = int16_t(x);
  ev.event_y = int16_t(y);
  ev.state = state;
  return ev;
}

// A key press or release of key code code; key events carry no position.
inline xcb_key_press_event_t KeyEvent(uint8_t type, xcb_window_t w, uint8_t code,
                                      uint16_t state = 0) {
  xcb_key_press_event_t ev{};
  ev.response_type = type;
  ev.detail = code;
  ev.event = w;
  ev.state = state;
  return ev;
}

// Number of file descriptors open in this process (an X connection is one).
inline int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

// Repeats step until done() holds or about two seconds pass.
inline bool Until(const std::function<void()>& step, const std::function<bool()>& done) {
  for (int i = 0; i < 400; ++i) {
    step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A close request from the window manager: WM_PROTOCOLS / WM_DELETE_WINDOW.
inline void RequestClose(const Client& client, xcb_window_t w) {
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = w;
  m.type = client.Atom("WM_PROTOCOLS");
  m.data.data32[0] = client.Atom("WM_DELETE_WINDOW");
  m.data.data32[1] = XCB_CURRENT_TIME;
  client.Send(w, 0, m);
}

}  // namespace uitest
