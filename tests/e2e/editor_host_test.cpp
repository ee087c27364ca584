// `tarnel-host editor` under a private X server, played by xdotool as a user would: a drag on
// the Drive knob shows up on stdout as one gesture, and the state saved when the window is
// closed makes the plug-in sound different.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/skip.h"
#include "support/xserver.h"

// Passed to posix_spawn below, so a child runs with this process's environment as it stands at the
// moment of the spawn.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A full path set by the build. Spawn uses posix_spawn, which does not search PATH, so a bare
// program name would not be looked up there.
constexpr const char* kHost = TARNEL_HOST;

// Returns the first hit in PATH order, as a shell would. An empty entry yields the bare program
// name and so means the current directory. An unset PATH reads as an empty list and gives nullopt.
std::optional<std::string> OnPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');) {
    const fs::path p = fs::path(dir) / program;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

// Starts argv[0]; with `out` set, the child's stdout is the write end of a new pipe whose
// read end is stored there.
pid_t Spawn(const std::vector<std::string>& argv, int* out = nullptr) {
  // These pointers borrow the strings in `argv`, which must stay alive until posix_spawn returns.
  // The cast only satisfies its signature, as the strings are not written to.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipe_fds[2] = {-1, -1};
  if (out) {
    if (pipe(pipe_fds) != 0) return -1;
    // File actions run in the child in the order they were added: the write end becomes stdout
    // first, and then both original descriptors can go. Without an `out`, stdout is sent to
    // /dev/null, while stderr stays shared with the test and still shows in its log.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting errno. A failure is turned into pid -1,
  // which callers check before they wait.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    // The parent's copy of the write end has to go, or the pipe would stay open after the child
    // exits and a reader would never see its end. The read end now belongs to the caller.
    close(pipe_fds[1]);
    *out = pipe_fds[0];
  }
  return pid;
}

// The exit status, or -1 when the program did not end normally within `limit`.
int Finish(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto end = Clock::now() + limit;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls every 20 ms and
  // can keep to the deadline.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be ignored, so this blocking wait is short. It reaps the child, which would
      // otherwise remain a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal has no exit status. It gives -1, which cannot be confused with a
  // real status of 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program to its end under Finish's default limit of 60 seconds and drops its stdout. A
// failed start also gives -1, so comparing with 0 covers both cases.
int RunCommand(const std::vector<std::string>& argv) {
  const pid_t pid = Spawn(argv);
  return pid < 0 ? -1 : Finish(pid);
}

// Lines of a child's stdout, read as they come.
class Lines {
 public:
  // Takes over the descriptor and closes it in the destructor, so the caller must neither close it
  // nor give it to a second Lines.
  explicit Lines(int fd) : fd_(fd) {}
  ~Lines() { close(fd_); }
  const std::vector<std::string>& All() const { return lines_; }

  // Reads until a line starting with `prefix` arrives (returned), the pipe ends or `limit`
  // passes.
  std::optional<std::string> WaitFor(const std::string& prefix,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = Clock::now() + limit;
    // `seen` starts at 0 in each call, so a line that an earlier call already read is found at
    // once, without waiting. Within one call no line is tested twice.
    for (size_t seen = 0;;) {
      for (; seen < lines_.size(); ++seen)
        if (lines_[seen].rfind(prefix, 0) == 0) return lines_[seen];
      // The time left is worked out anew before each read, so a steady flow of other lines cannot
      // stretch the wait past `limit`.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0 || !ReadSome(int(left.count()))) return std::nullopt;
    }
  }
  // Stops at the end of the pipe, or after 10 seconds in which nothing arrives.
  void ReadToEnd() {
    while (ReadSome(10000)) {
    }
  }

 private:
  bool ReadSome(int ms) {
    pollfd p{fd_, POLLIN, 0};
    // A closed pipe also wakes poll. The read then returns 0, so timeout, error and end of stream
    // all come back as false.
    if (poll(&p, 1, ms) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return false;
    partial_.append(buffer, size_t(got));
    // A read may stop in the middle of a line: "edit be" stays in partial_ until "gin 1\n"
    // completes it. Text after the last newline is not listed by All().
    for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
      lines_.push_back(partial_.substr(0, nl));
      partial_.erase(0, nl + 1);
    }
    return true;
  }

  int fd_;
  std::string partial_;
  std::vector<std::string> lines_;
};

// The samples of a 32-bit float WAV file.
std::vector<float> FloatSamples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<float> out;
  // Walks the RIFF chunks. The first 12 bytes are the file header, and a chunk is a four-byte id,
  // a four-byte little-endian size and its body. With a 16-byte "fmt " chunk in front, the next id
  // is at 12 + 8 + 16 = 36. A file that is missing or has no "data" chunk gives an empty vector.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      // A size field larger than the file is cut to the bytes present, and the division drops an
      // incomplete last sample.
      const size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 4;
      out.resize(n);
      std::memcpy(out.data(), bytes.data() + at + 8, n * 4);
      break;
    }
    // Chunks are padded to an even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return out;
}

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array. On
    // failure the path stays empty, which the destructor and the test both check.
    char name[] = "/tmp/tarnel-editor-host-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~TempDir() {
    // The overload with an error code reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

TEST(EditorHost, DriveDragIsPrintedAndSavedStateChangesTheSound) {
  const auto bundle = hostkit::FindTestBundle();
  if (!bundle) TARNEL_SKIP_MISSING() << "TARNEL_BUNDLE does not name a built bundle";
  const auto xdotool = OnPath("xdotool");
  if (!xdotool) TARNEL_SKIP_MISSING() << "xdotool is not installed (tools/deps.txt lists it)";
  uitest::XServer& server = uitest::XServer::get();
  if (!server.Running())
    TARNEL_SKIP_MISSING() << "no Xvfb at " << uitest::kXvfb << " could be started";

  double drive_default = 0;
  {
    // The default is read from the bundle itself in this process, so the expected end of the drag
    // below follows the plug-in and not a number repeated here. The instance is closed before the
    // host program starts.
    auto plugin = hostkit::Plugin::Create(hostkit::OpenTestBundle());
    plugin->Initialize();
    const auto params = plugin->Parameters();
    const hostkit::ParamInfo* drive = hostkit::FindParameter(params, "1");
    ASSERT_NE(drive, nullptr);
    drive_default = drive->default_normalized;
    plugin->Close();
  }

  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const fs::path state = dir.path / "state.bin";
  int out = -1;
  // --seconds only bounds a run whose close request went astray.
  const pid_t host = Spawn(
      {kHost, "editor", bundle->string(), "--save-state", state.string(), "--seconds", "60"}, &out);
  ASSERT_GT(host, 0);
  Lines lines(out);
  const auto open = lines.WaitFor("editor open: ");
  ASSERT_TRUE(open) << "the editor command never opened its window";
  unsigned width = 0, height = 0, window = 0;
  ASSERT_EQ(
      std::sscanf(open->c_str(), "editor open: %u x %u in window 0x%x", &width, &height, &window),
      3)
      << *open;
  EXPECT_EQ(width, 768u);
  EXPECT_EQ(height, 512u);

  uitest::Client client;
  // The length 64 counts four-byte units, so up to 256 bytes of title are fetched. The value has
  // no terminating zero, hence the explicit length, and the reply must be freed by the caller.
  auto title = xcb_get_property_reply(
      client.c,
      xcb_get_property(client.c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
      nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(title)),
                        size_t(xcb_get_property_value_length(title))),
            "Tarnel \u2014 tarnel-host");
  std::free(title);
  // Input reaches the editor once its embedded window is mapped.
  auto embedded = [&] {
    for (xcb_window_t child : client.Children(window)) {
      auto* a = xcb_get_window_attributes_reply(
          client.c, xcb_get_window_attributes(client.c, child), nullptr);
      // Viewable means that the window and all its ancestors are mapped. The reply is null if the
      // child went away between the two requests, which counts as not ready.
      const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
      if (viewable) return true;
    }
    return false;
  };
  ASSERT_TRUE(uitest::Until([] {}, embedded)) << "the editor never embedded its window";

  const std::string id = std::to_string(window);
  std::vector<std::string> drag = {*xdotool, "mousemove", "--sync", "--window", id,
                                   "93",     "268",       "sleep",  "0.2",      "mousedown",
                                   "1",      "sleep",     "0.1"};
  // Four steps of -10 make 40 pixels upward, since y grows downward in X. The "--" keeps "-10"
  // from being read as an option.
  for (int step = 0; step < 4; ++step)
    for (const char* word : {"mousemove_relative", "--sync", "--", "0", "-10", "sleep", "0.05"})
      drag.push_back(word);
  drag.insert(drag.end(), {"mouseup", "1"});
  ASSERT_EQ(RunCommand(drag), 0);
  ASSERT_TRUE(lines.WaitFor("edit end ")) << "no gesture ended on stdout";

  uitest::RequestClose(client, window);
  // Reading to the end before waiting for the exit keeps the pipe drained, so the host cannot
  // block on a full pipe, and it collects the last lines for the checks below.
  lines.ReadToEnd();
  ASSERT_EQ(Finish(host), 0) << "tarnel-host editor did not end cleanly on the close request";

  std::vector<std::string> edits;
  for (const std::string& line : lines.All())
    if (line.rfind("edit ", 0) == 0) edits.push_back(line);
  // A begin, at least one perform and an end. The loop below relies on this and checks only what
  // lies between the first and last entry.
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front(), "edit begin 1");
  EXPECT_EQ(edits.back(), "edit end 1");
  double last = drive_default;
  for (size_t i = 1; i + 1 < edits.size(); ++i) {
    unsigned param = 0;
    double value = -1;
    ASSERT_EQ(std::sscanf(edits[i].c_str(), "edit perform %u %lf", &param, &value), 2) << edits[i];
    EXPECT_EQ(param, 1u) << edits[i];
    // Beside it the plain value as params shows it: Drive's float32 plain value in at most
    // four significant digits, and its unit.
    char plain[64];
    // Normalized 0 to 1 maps to -100 to 100: for 0.7 the sum is -100 + 140, so the line must end
    // in " (40 S <> H)".
    std::snprintf(plain, sizeof plain, " (%.4g S <> H)",
                  double(float(-100.0 + 200.0 * double(float(value)))));
    EXPECT_TRUE(edits[i].ends_with(plain)) << edits[i] << " lacks" << plain;
    EXPECT_GE(value, last) << "an upward drag only raises the value: " << edits[i];
    last = value;
  }
  // 40 of the 200 pixels that sweep the whole range, at content scale 1.
  EXPECT_NEAR(last, drive_default + 0.2, 1e-9);

  ASSERT_TRUE(fs::exists(state)) << "--save-state wrote nothing";
  const fs::path in = dir.path / "in.wav", plain = dir.path / "plain.wav",
                 driven = dir.path / "driven.wav", set = dir.path / "set.wav";
  ASSERT_EQ(RunCommand({kHost, "gen-guitar", in.string(), "--seconds", "1"}), 0);
  ASSERT_EQ(RunCommand({kHost, "render", bundle->string(), in.string(), plain.string(), "--float"}),
            0);
  ASSERT_EQ(RunCommand({kHost, "render", bundle->string(), in.string(), driven.string(), "--float",
                        "--state", state.string()}),
            0);
  // The printed value round-trips, so setting it directly must give the very same audio.
  const std::string& last_line = edits[edits.size() - 2];
  const size_t number = std::strlen("edit perform 1 ");
  // Cuts the number out of the last perform line, the entry just before "edit end": "edit perform
  // 1 0.7 (40 S <> H)" gives "0.7". The text is passed on as printed, so no digit is lost.
  const std::string last_text = last_line.substr(number, last_line.find(' ', number) - number);
  ASSERT_EQ(RunCommand({kHost, "render", bundle->string(), in.string(), set.string(), "--float",
                        "--normalized", "--set", "1=" + last_text}),
            0);
  const std::vector<float> a = FloatSamples(plain), b = FloatSamples(driven);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(FloatSamples(set), b) << "the saved state holds more than the dragged Drive";
  float peak = 0, change = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    peak = std::max(peak, std::fabs(a[i]));
    change = std::max(change, std::fabs(b[i] - a[i]));
  }
  EXPECT_GT(peak, 0.1f) << "the default sound is not silent";
  // Far beyond rounding: the driven stage clips the guitar's attacks differently.
  EXPECT_GT(change, 0.05f) << "more drive, a different sound";
}

}  // namespace
