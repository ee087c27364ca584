// `tarnel`, the standalone program, against a real JACK server of the test's own: what
// jack-playrec records through it in freewheel mode is what `tarnel-host render --block 256`
// renders, sample for sample; the state lives across runs; the failures say what happened.
//
// The recording lines up with a render this way: the program plays from its first period, and
// the input reaches it only once the connections are made, some periods later. The recording's
// first period holds what it played on its own just before the input; found in a render of
// silence, it tells how many silent periods came first, and the reference is the render of the
// input after that many periods of silence.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"
#include "support/jack_server.h"
#include "support/xserver.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using testsupport::Child;
using testsupport::JackServer;
using testsupport::ScratchDir;

constexpr const char* kProgram = TARNEL_PROGRAM;
constexpr const char* kPlayrec = JACK_PLAYREC;
constexpr const char* kHost = TARNEL_HOST;
constexpr size_t kPeriod = 256;
constexpr const char* kStartLine = "tarnel: playing as JACK client";

#define NEED_JACK(server)                                                     \
  if (!(server)) {                                                            \
    if (testsupport::InCi())                                                  \
      FAIL() << "no JACK server could be started (jackd2 in tools/deps.txt)"; \
    GTEST_SKIP() << "no JACK server could be started (is jackd2 installed?)"; \
  }

struct Audio {
  int channels = 0;
  std::vector<float> samples;  // interleaved
  size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// 32-bit float WAV files, as jack-playrec and `render --float` write them.
Audio ReadWav(const fs::path& path) {
  const std::string b = testsupport::ReadAll(path);
  Audio a;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t n = 0;
    std::memcpy(&n, &b[at + 4], 4);
    if (b.compare(at, 4, "fmt ") == 0) a.channels = uint8_t(b[at + 10]);
    if (b.compare(at, 4, "data") == 0) {
      a.samples.resize(std::min<size_t>(n, b.size() - at - 8) / 4);
      std::memcpy(a.samples.data(), &b[at + 8], a.samples.size() * 4);
    }
    at += 8 + n + (n & 1);
  }
  return a;
}

void WriteWav(const fs::path& path, const Audio& a) {
  const uint32_t data = uint32_t(a.samples.size() * 4), rate = 48000;
  const uint16_t channels = uint16_t(a.channels), block = uint16_t(4 * a.channels);
  std::ofstream out(path, std::ios::binary);
  const auto put = [&](const void* p, size_t n) {
    out.write(static_cast<const char*>(p), std::streamsize(n));
  };
  const auto u32 = [&](uint32_t v) { put(&v, 4); };
  const auto u16 = [&](uint16_t v) { put(&v, 2); };
  put("RIFF", 4), u32(36 + data), put("WAVEfmt ", 8), u32(16), u16(3), u16(channels), u32(rate);
  u32(rate * block), u16(block), u16(32), put("data", 4), u32(data);
  put(a.samples.data(), data);
}

// `periods` of silence, then `input`.
Audio AfterSilence(const Audio& input, size_t periods) {
  Audio a{input.channels, std::vector<float>(periods * kPeriod * size_t(input.channels), 0.0f)};
  a.samples.insert(a.samples.end(), input.samples.begin(), input.samples.end());
  return a;
}

// The amp's output of `input` through `tarnel-host render` with `args`, without the first
// `skip` periods.
Audio Render(const ScratchDir& dir, const Audio& input, const std::vector<std::string>& args,
             size_t skip) {
  WriteWav(dir / "render-in.wav", input);
  std::vector<std::string> argv = {kHost,
                                   "render",
                                   hostkit::FindTestBundle()->string(),
                                   (dir / "render-in.wav").string(),
                                   (dir / "render-out.wav").string(),
                                   "--block",
                                   "256",
                                   "--float"};
  argv.insert(argv.end(), args.begin(), args.end());
  EXPECT_EQ(testsupport::Run(argv, dir / "render.log"), 0)
      << testsupport::ReadAll(dir / "render.log.err");
  Audio out = ReadWav(dir / "render-out.wav");
  out.samples.erase(
      out.samples.begin(),
      out.samples.begin() + ptrdiff_t(std::min(skip * kPeriod * 2, out.samples.size())));
  return out;
}

// How many periods the program played before the input reached it: the recording's first
// period (its last one without input) found in a render of silence.
std::optional<size_t> SilentPeriods(const ScratchDir& dir, const Audio& recording, int channels,
                                    const std::vector<std::string>& args) {
  constexpr size_t kSearched = 8000;
  const Audio silence =
      Render(dir, {channels, std::vector<float>(kSearched * kPeriod * size_t(channels))}, args, 0);
  const auto first = recording.samples.begin(), first_end = first + kPeriod * 2;
  for (size_t p = 0; p + 1 < kSearched; ++p)
    if (std::equal(first, first_end, silence.samples.begin() + ptrdiff_t(p * kPeriod * 2)))
      return p + 1;
  return std::nullopt;
}

// Where the recording first differs from the render, for the failure message.
std::string FirstDifference(const Audio& recording, const Audio& render) {
  if (recording.samples.size() != render.samples.size())
    return "lengths " + std::to_string(recording.Frames()) + " and " +
           std::to_string(render.Frames());
  const auto d =
      std::mismatch(recording.samples.begin(), recording.samples.end(), render.samples.begin());
  if (d.first == recording.samples.end()) return "none";
  const size_t i = size_t(d.first - recording.samples.begin());
  return "frame " + std::to_string(i / 2) + ": " + std::to_string(*d.first) + " vs " +
         std::to_string(*d.second);
}

class Standalone : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    unsetenv("DISPLAY");
  }

  fs::path LastState() const { return dir_ / "state" / "tarnel" / "last.state"; }

  std::unique_ptr<Child> StartProgram(std::vector<std::string> args,
                                      const std::string& log = "tarnel") {
    args.insert(args.begin(), kProgram);
    return std::make_unique<Child>(args, dir_ / (log + ".out"), dir_ / (log + ".err"));
  }

  // Ends the program as Ctrl-C would; its exit status.
  static std::optional<int> Quit(Child& program) {
    program.Signal(SIGTERM);
    return program.Wait(seconds(5));
  }

  // The guitar, mono or as a stereo pair whose right channel differs.
  Audio Guitar(double seconds, int channels) {
    EXPECT_EQ(testsupport::Run({kHost, "gen-guitar", (dir_ / "guitar.wav").string(), "--seconds",
                                std::to_string(seconds)},
                               dir_ / "gen.log"),
              0);
    Audio mono = ReadWav(dir_ / "guitar.wav");
    if (channels == 1) return mono;
    Audio stereo{2, {}};
    for (size_t i = 0; i < mono.samples.size(); ++i) {
      stereo.samples.push_back(mono.samples[i]);
      stereo.samples.push_back(-0.6f * mono.samples[(i + 331) % mono.samples.size()]);
    }
    return stereo;
  }

  // Plays `input` through the program in freewheel mode; the recording starts one period
  // before the input. `args` go to the program, which connects itself to jack-playrec.
  // jack-playrec, ready to play `input` once its ports are connected.
  std::unique_ptr<Child> StartDeck(const Audio& input, const std::string& midi = "") {
    WriteWav(dir_ / "play.wav", input);
    std::vector<std::string> playrec = {kPlayrec, (dir_ / "play.wav").string(),
                                        (dir_ / "rec.wav").string(), "--freewheel"};
    if (!midi.empty()) {
      std::ofstream(dir_ / "midi.txt") << midi;
      playrec.insert(playrec.end(), {"--midi", (dir_ / "midi.txt").string()});
    }
    auto deck = std::make_unique<Child>(playrec, dir_ / "playrec.out", dir_ / "playrec.err");
    EXPECT_TRUE(deck->WaitForOut("period ", seconds(10))) << deck->Err();
    return deck;
  }

  // A recording through the running program, mono input, connected from outside.
  Audio RecordThroughRunning(const Audio& input) {
    auto deck = StartDeck(input);
    for (const auto& [from, to] : {std::pair{"play:out_1", "tarnel:in"},
                                   {"tarnel:out_l", "rec:in_1"},
                                   {"tarnel:out_r", "rec:in_2"}})
      EXPECT_EQ(testsupport::Run({"/usr/bin/jack_connect", from, to}, dir_ / "connect.log"), 0);
    EXPECT_EQ(deck->Wait(seconds(30)), 0) << deck->Err();
    return ReadWav(dir_ / "rec.wav");
  }

  Audio RecordThrough(const Audio& input, std::vector<std::string> args,
                      const std::string& midi = "") {
    auto deck_child = StartDeck(input, midi);
    Child& deck = *deck_child;
    if (input.channels == 1)
      args.insert(args.end(), {"--mono-input", "--input", "play:out_1"});
    else
      args.insert(args.end(), {"--input", "play:out_1", "--input", "play:out_2"});
    args.insert(args.end(), {"--no-gui", "--output", "rec:in_1", "--output", "rec:in_2"});
    auto program = StartProgram(args);
    EXPECT_TRUE(program->WaitForOut(kStartLine, seconds(10))) << program->Err();
    if (!midi.empty()) {
      EXPECT_EQ(testsupport::Run({"/usr/bin/jack_connect", "play:midi_out", "tarnel:midi_in"},
                                 dir_ / "connect.log"),
                0);
    }
    EXPECT_EQ(deck.Wait(seconds(30)), 0) << deck.Err();
    EXPECT_EQ(Quit(*program), 0) << program->Err();
    return ReadWav(dir_ / "rec.wav");
  }

  // The recording against the render of the same input and settings after the silent
  // periods the program played first.
  struct Point {
    size_t frame;  // from the input's first
    std::string parameter;
    double normalized;
  };

  void ExpectSameAsRender(const Audio& input, const Audio& recording,
                          const std::vector<std::string>& render_args,
                          const std::vector<Point>& automation = {}) {
    ASSERT_EQ(recording.Frames(), input.Frames() + kPeriod);
    const std::optional<size_t> silent =
        SilentPeriods(dir_, recording, input.channels, render_args);
    ASSERT_TRUE(silent) << "the recording's first period is in no render of silence";
    std::vector<std::string> args = render_args;
    if (!automation.empty()) {
      std::ofstream file(dir_ / "automation.txt");
      file.precision(17);
      // The frame after the silence, in seconds that round back to it.
      for (const Point& p : automation)
        file << double(p.frame + *silent * kPeriod) / 48000.0 << " " << p.parameter << " "
             << p.normalized << "\n";
      args.insert(args.end(), {"--automation", (dir_ / "automation.txt").string(), "--normalized"});
    }
    const Audio render = Render(dir_, AfterSilence(input, *silent), args, *silent - 1);
    EXPECT_TRUE(recording.samples == render.samples)
        << "after " << *silent
        << " silent periods; first difference: " << FirstDifference(recording, render);
  }

  ScratchDir dir_;
};

TEST_F(Standalone, MonoInputSoundsAsTheRender) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  const Audio input = Guitar(2, 1);
  const Audio recording = RecordThrough(input, {"--set", "Drive=30", "--set", "model=3"});
  ExpectSameAsRender(input, recording, {"--set", "Drive=30", "--set", "model=3"});
}

TEST_F(Standalone, StereoInputWithProgramSoundsAsTheRender) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  const Audio input = Guitar(2, 2);
  const std::vector<std::string> settings = {"--program",      "1",     "--set",
                                             "Process=STEREO", "--set", "Bias=-20"};
  ExpectSameAsRender(input, RecordThrough(input, settings), settings);
}

// Controller 11 on Drive and 7 on Output, and Program Change 1, at frames inside periods and
// on a period's first frame, against the render's automation at the same frames.
TEST_F(Standalone, ControllersAndProgramChangeSoundAsTheRenderedAutomation) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  const Audio input = Guitar(2, 1);
  const std::string midi =
      "1000 176 11 10\n"
      "1000 177 7 100\n"
      "25600 176 11 120\n"
      "40001 192 1\n"
      "70123 176 11 0\n";
  const Audio recording = RecordThrough(input, {"--cc", "11=Drive", "--cc", "7=3"}, midi);
  ExpectSameAsRender(input, recording, {},
                     {{1000, "Drive", 10 / 127.0},
                      {1000, "Output", 100 / 127.0},
                      {25600, "Drive", 120 / 127.0},
                      {40001, "Program", 1},
                      {70123, "Drive", 0}});
}

// Each run remembers what the last one left: values and the trim history, which a second
// run's edit of Drive makes differ from what the same values alone would give.
TEST_F(Standalone, StateIsSavedAtQuitAndRestoredAtStart) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  for (const char* drive : {"Drive=-40", "Drive=20"}) {
    auto program = StartProgram({"--no-gui", "--set", drive});
    ASSERT_TRUE(program->WaitForOut(kStartLine, seconds(10))) << program->Err();
    ASSERT_EQ(Quit(*program), 0) << program->Err();
    ASSERT_TRUE(fs::exists(LastState()));
  }
  fs::copy_file(LastState(), dir_ / "saved.state");
  const Audio input = Guitar(1, 1);
  const Audio recording = RecordThrough(input, {});
  ExpectSameAsRender(input, recording, {"--state", (dir_ / "saved.state").string()});
  const std::optional<size_t> silent = SilentPeriods(dir_, recording, 1, {"--set", "Drive=20"});
  EXPECT_FALSE(
      silent &&
      recording.samples ==
          Render(dir_, AfterSilence(input, *silent), {"--set", "Drive=20"}, *silent - 1).samples)
      << "the values alone sound the same: the test cannot tell a restored history";
}

double SavedNormalized(const fs::path& state, uint32_t id) {
  auto plugin = hostkit::Plugin::Create(hostkit::OpenTestBundle());
  plugin->Initialize();
  const std::string bytes = testsupport::ReadAll(state);
  plugin->SetState({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  const double v = plugin->Normalized(id);
  plugin->Close();
  return v;
}

double DriveNormalized(double plain) {
  return (plain + 100) / 200;
}

TEST_F(Standalone, DamagedStateIsKeptAsideAndTheDefaultsPlay) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  fs::create_directories(LastState().parent_path());
  std::ofstream(LastState(), std::ios::binary) << "not a state at all";
  auto program = StartProgram({"--no-gui"});
  ASSERT_TRUE(program->WaitForOut(kStartLine, seconds(10))) << program->Err();
  const std::string err = program->Err();
  std::printf("damaged state: %s", err.c_str());
  EXPECT_NE(err.find("could not be read"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  fs::path bad = LastState();
  bad += ".bad";
  EXPECT_EQ(testsupport::ReadAll(bad), "not a state at all");
  ASSERT_EQ(Quit(*program), 0);
  EXPECT_DOUBLE_EQ(SavedNormalized(LastState(), 1), DriveNormalized(0))
      << "the defaults were saved";
}

TEST_F(Standalone, BufferSizeChangeKeepsSoundAndSettings) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  auto program = StartProgram({"--no-gui", "--mono-input", "--set", "Drive=25"});
  ASSERT_TRUE(program->WaitForOut(kStartLine, seconds(10))) << program->Err();
  ASSERT_EQ(testsupport::Run({"/usr/bin/jack_bufsize", "512"}, dir_ / "bufsize.log"), 0);
  for (int i = 0; i < 500 && program->Err().find("512 frames a period") == std::string::npos; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_NE(program->Err().find("now at 48000 Hz, 512 frames a period"), std::string::npos)
      << program->Err();
  const Audio recording = RecordThroughRunning(Guitar(1, 1));
  double energy = 0;
  for (float v : recording.samples) energy += double(v) * v;
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_GT(energy, 1.0) << "the guitar was heard after the change";
  ASSERT_EQ(Quit(*program), 0);
  EXPECT_DOUBLE_EQ(SavedNormalized(LastState(), 1), DriveNormalized(25));
}

TEST_F(Standalone, ServerKilledSavesTheState) {
  auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  auto program = StartProgram({"--no-gui", "--set", "Drive=33"});
  ASSERT_TRUE(program->WaitForOut(kStartLine, seconds(10))) << program->Err();
  server->Stop();
  EXPECT_EQ(program->Wait(seconds(5)), 1);
  const std::string err = program->Err();
  std::printf("server killed: %s", err.c_str());
  EXPECT_NE(
      err.find("the JACK server went away; the settings are saved in " + LastState().string()),
      std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_DOUBLE_EQ(SavedNormalized(LastState(), 1), DriveNormalized(33));
}

TEST_F(Standalone, TerminateEndsTheHeadlessRunWithinASecond) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  auto program = StartProgram({"--no-gui"});
  ASSERT_TRUE(program->WaitForOut(kStartLine, seconds(10))) << program->Err();
  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(milliseconds(1000)), 0) << program->Err();
  EXPECT_TRUE(fs::exists(LastState()));
}

// Also with a display at hand: the server is asked first, so no window ever opens.
TEST_F(Standalone, NoServerFailsWithOneLineAndNoWindow) {
  setenv("JACK_DEFAULT_SERVER", ("tarnel-test-none-" + std::to_string(getpid())).c_str(), 1);
  uitest::XServer& x = uitest::XServer::get();
  if (x.Running()) setenv("DISPLAY", x.Display().c_str(), 1);
  auto program = StartProgram({});
  EXPECT_EQ(program->Wait(seconds(10)), 1);
  const std::string err = program->Err();
  std::printf("no server: %s", err.c_str());
  EXPECT_EQ(err.rfind("tarnel: no JACK server is running;", 0), 0u) << err;
  EXPECT_NE(err.find("pw-jack tarnel"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(LastState())) << "nothing ran, so nothing was saved";
}

// The dummy driver's first capture ports feed the inputs and its first two playback ports
// take the outputs, as jack_lsp lists the connections.
TEST_F(Standalone, ConnectTakesThePhysicalPorts) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  auto program = StartProgram({"--no-gui", "--connect"});
  ASSERT_TRUE(program->WaitForOut(kStartLine, seconds(10))) << program->Err();
  ASSERT_EQ(testsupport::Run({testsupport::kJackLsp, "-c", "tarnel"}, dir_ / "lsp.txt"), 0);
  const std::string listed = testsupport::ReadAll(dir_ / "lsp.txt");
  for (const char* pair :
       {"tarnel:in_l\n   system:capture_1\n", "tarnel:in_r\n   system:capture_2\n",
        "tarnel:out_l\n   system:playback_1\n", "tarnel:out_r\n   system:playback_2\n"})
    EXPECT_NE(listed.find(pair), std::string::npos) << pair << " in\n" << listed;
  EXPECT_EQ(Quit(*program), 0);
}

TEST_F(Standalone, UnknownPortIsNamed) {
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  for (const char* option : {"--input", "--output"}) {
    auto program = StartProgram({"--no-gui", option, "nosuch:port"});
    EXPECT_EQ(program->Wait(seconds(10)), 1);
    const std::string err = program->Err();
    std::printf("unknown port: %s", err.c_str());
    EXPECT_NE(err.find(std::string(option) + " nosuch:port: there is no JACK port of that name"),
              std::string::npos)
        << err;
  }
}

// The program's top-level windows on the test's X server: children of the root titled
// "Tarnel".
std::vector<xcb_window_t> TopWindows(const uitest::Client& x) {
  std::vector<xcb_window_t> found;
  for (xcb_window_t w : x.Children(x.Screen()->root)) {
    auto* r = xcb_get_property_reply(
        x.c, xcb_get_property(x.c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    if (r && std::string(static_cast<const char*>(xcb_get_property_value(r)),
                         size_t(xcb_get_property_value_length(r))) == "Tarnel")
      found.push_back(w);
    std::free(r);
  }
  return found;
}

std::pair<int, int> Size(const uitest::Client& x, xcb_window_t w) {
  auto* g = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, w), nullptr);
  const std::pair<int, int> size = g ? std::pair<int, int>{g->width, g->height} : std::pair{0, 0};
  std::free(g);
  return size;
}

// The program's window once the editor embedded itself in it.
std::optional<xcb_window_t> WaitForWindow(const uitest::Client& x) {
  for (int i = 0; i < 1000; ++i) {
    const std::vector<xcb_window_t> windows = TopWindows(x);
    if (windows.size() == 1 && !x.Children(windows[0]).empty()) return windows[0];
    std::this_thread::sleep_for(milliseconds(10));
  }
  return std::nullopt;
}

class StandaloneWindow : public Standalone {
 protected:
  // False when there is no X server; fails under CI.
  bool Display() {
    uitest::XServer& server = uitest::XServer::get();
    if (!server.Running()) return false;
    setenv("DISPLAY", server.Display().c_str(), 1);
    return true;
  }
};

#define NEED_DISPLAY()                                                                      \
  if (!Display()) {                                                                         \
    if (testsupport::InCi()) FAIL() << "no Xvfb could be started (xvfb in tools/deps.txt)"; \
    GTEST_SKIP() << "no Xvfb could be started";                                             \
  }

// At the screen's scale from the X resources, or --scale; SIGTERM and the window manager's
// close button each end it within a second.
TEST_F(StandaloneWindow, OpensAtTheScreensScaleAndQuitsWithinASecond) {
  NEED_DISPLAY();
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  uitest::Client x;
  const std::string dpi = "Xft.antialias:\t1\nXft.dpi:\t144\n";
  xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.Screen()->root, XCB_ATOM_RESOURCE_MANAGER,
                      XCB_ATOM_STRING, 8, uint32_t(dpi.size()), dpi.data());
  x.Sync();
  auto program = StartProgram({});
  std::optional<xcb_window_t> w = WaitForWindow(x);
  xcb_delete_property(x.c, x.Screen()->root, XCB_ATOM_RESOURCE_MANAGER);
  x.Sync();
  ASSERT_TRUE(w) << program->Err();
  EXPECT_EQ(Size(x, *w), std::pair(1152, 768)) << "768 x 512 at Xft.dpi 144";
  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(milliseconds(1000)), 0) << program->Err();
  EXPECT_TRUE(TopWindows(x).empty());

  program = StartProgram({"--scale", "2"});
  w = WaitForWindow(x);
  ASSERT_TRUE(w) << program->Err();
  EXPECT_EQ(Size(x, *w), std::pair(1536, 1024));
  uitest::RequestClose(x, *w);
  x.Sync();
  EXPECT_EQ(program->Wait(milliseconds(1000)), 0) << program->Err();
}

double RmsDb(const Audio& a) {
  double sum = 0;
  for (float v : a.samples) sum += double(v) * v;
  return 10 * std::log10(sum / double(std::max<size_t>(a.samples.size(), 1)));
}

// A drag on the Drive knob, made with the X server's synthetic input as a user would, and the
// amp the test client hears through JACK plays otherwise: from the softest drive, with its
// boost, towards the hard clipper.
TEST_F(StandaloneWindow, KnobDragChangesTheRecordedSound) {
  NEED_DISPLAY();
  if (access("/usr/bin/xdotool", X_OK) != 0) {
    if (testsupport::InCi()) FAIL() << "xdotool is missing (tools/deps.txt lists it)";
    GTEST_SKIP() << "xdotool is missing";
  }
  const auto server = JackServer::Start(dir_);
  NEED_JACK(server);
  uitest::Client x;
  auto program = StartProgram({"--mono-input", "--scale", "1", "--set", "Drive=-100"});
  const std::optional<xcb_window_t> w = WaitForWindow(x);
  ASSERT_TRUE(w) << program->Err();
  const Audio input = Guitar(1, 1);
  const double before = RmsDb(RecordThroughRunning(input));
  std::vector<std::string> drag = {"/usr/bin/xdotool",
                                   "mousemove",
                                   "--sync",
                                   "--window",
                                   std::to_string(*w),
                                   "93",
                                   "268",
                                   "sleep",
                                   "0.2",
                                   "mousedown",
                                   "1"};
  for (int step = 0; step < 8; ++step)
    drag.insert(drag.end(), {"mousemove_relative", "--sync", "--", "0", "-15", "sleep", "0.03"});
  drag.insert(drag.end(), {"mouseup", "1"});
  ASSERT_EQ(testsupport::Run(drag, dir_ / "xdotool.log"), 0);
  std::this_thread::sleep_for(milliseconds(100));
  const double after = RmsDb(RecordThroughRunning(input));
  std::printf("before the drag %.1f dB, after %.1f dB\n", before, after);
  EXPECT_GT(std::abs(after - before), 3) << "the drag turned Drive up";
  ASSERT_EQ(Quit(*program), 0);
  EXPECT_GT(SavedNormalized(LastState(), 1), DriveNormalized(-100) + 0.1);
}

}  // namespace
