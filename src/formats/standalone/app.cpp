/*
 * Runs the exported plug-in as a JACK program, from the command line to the exit status. Run
 * parses the options, turns the stop signals into a descriptor and hands both to a Session, which
 * sets up the instance, its saved state, the player, the JACK client and, if wanted, the window,
 * in that order. Loop then waits on the signals, the client and the window from one thread. Editor
 * edits enter edits_ through EditNotifier, and the player is given the same queue. When the loop
 * ends, the window, player and client are shut down before the state is saved.
 */
#include "formats/standalone/app.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/standalone/editor_window.h"
#include "formats/standalone/jack_client.h"
#include "formats/standalone/options.h"
#include "formats/standalone/player.h"
#include "formats/standalone/settings.h"
#include "formats/standalone/state_file.h"
#include "heddle/plugin/export.h"

namespace standalone {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The editor's edits go to the audio thread, as a host sends them with its next block.
class EditNotifier final : public heddle::HostNotifier {
 public:
  explicit EditNotifier(EditQueue& edits) : edits_(edits) {}
  void PerformEdit(uint32_t id, double value) override { edits_.Push({id, value}); }
  // The state is saved at quit whatever changed.
  heddle::Error MarkDirty() override { return {}; }

 private:
  EditQueue& edits_;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for most negative values, which a char of a non-ASCII name can be.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One program run; the members are made in the order the run needs them.
class Session {
 public:
  // Members initialize in declaration order, which this list relies on: program_ reads
  // description_, and last_state_ reads program_.
  Session(const Options& options, int signals)
      : options_(options),
        description_(heddle::ExportedPlugin().description),
        program_(Lower(description_.name)),
        last_state_(LastStatePath(program_)),
        signals_(signals) {}

  int Run();

 private:
  template <typename... Args>
  void Say(const char* fmt, const Args&... args) const {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), heddle::Format(fmt, args...).c_str());
  }

  heddle::Error MakeInstance();
  heddle::Error LoadStartState();
  heddle::Error Loop();
  bool Save();
  void ApplyNews(const ServerNews& news);
  int Finish(bool saved_ok, int status);

  const Options& options_;
  const heddle::Description& description_;
  const std::string program_;
  const fs::path last_state_;
  const int signals_;

  // Declared before the instance, whose notifier refers to it, so destruction in reverse order
  // ends the window, client, player and instance first.
  EditQueue edits_;
  std::shared_ptr<heddle::Instance> instance_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<JackClient> jack_;
  std::unique_ptr<EditorWindow> window_;
  double rate_ = 0;
  uint32_t frames_ = 0;
  uint64_t xruns_reported_ = 0;
  Clock::time_point last_xrun_report_{};
  bool server_gone_ = false;
};

// LoadStartState may call this a second time and replace instance_, so nothing may hold a
// reference to the instance until that has returned.
heddle::Error Session::MakeInstance() {
  auto created = heddle::Instance::Create(heddle::ExportedPlugin().create(),
                                          std::make_unique<EditNotifier>(edits_));
  if (!created) return created.error();
  instance_ = std::move(*created);
  if (!instance_->GetProcessor().GetParameters())
    return heddle::Errorf("the plug-in has no parameters");
  return instance_->Initialize();
}

// --state names a file the user keeps, so a bad one stops the start; a bad last state is put
// aside and the start goes on from the defaults.
heddle::Error Session::LoadStartState() {
  const fs::path path = options_.state_file ? fs::path(*options_.state_file) : last_state_;
  auto bytes = ReadStateFile(path);
  if (!bytes) return bytes.error();
  // ReadStateFile has three outcomes: an error, no file, or the bytes. A missing file is normal
  // for the last state, as on a first run.
  if (!*bytes) {
    if (options_.state_file)
      return heddle::Errorf("--state %s: there is no such file", path.string());
    return {};
  }
  if (!instance_->SetState(**bytes)) return {};
  if (options_.state_file)
    return heddle::Errorf("--state %s: the file is not a %s state, or it is damaged", path.string(),
                          description_.name);
  fs::path bad = path;
  bad += ".bad";
  std::error_code ec;
  fs::rename(path, bad, ec);
  Say("the settings saved in %s could not be read; the file is kept as %s and %s starts with "
      "its default settings",
      path.string(), bad.string(), description_.name);
  // A load that failed half way may have changed some values: start from a fresh instance.
  return MakeInstance();
}

// The target is last_state_ even when the run started from a --state file.
bool Session::Save() {
  auto blob = instance_->GetState();
  heddle::Error err = blob ? WriteStateFile(last_state_, *blob) : blob.error();
  if (err) Say("the settings could not be saved: %s", err.Text());
  return !err;
}

void Session::ApplyNews(const ServerNews& news) {
  if (news.gone) server_gone_ = true;
  if (!server_gone_ && (news.sample_rate != rate_ || news.buffer_size != frames_)) {
    // Stored before Start is tried, so a format that fails is reported once and not on each pass.
    rate_ = news.sample_rate;
    frames_ = news.buffer_size;
    if (heddle::Error err = player_->Start(rate_, frames_))
      Say("cannot play at %g Hz, %d frames a period: %s", rate_, frames_, err.Text());
    else
      Say("now at %g Hz, %d frames a period", rate_, frames_);
  }
  const Clock::time_point now = Clock::now();
  // At most one line a second; xruns_reported_ stays put in between, so the count carries over:
  // with 3 reported and 8 now, it prints 5 xruns (8 since the start).
  if (news.xruns > xruns_reported_ && now - last_xrun_report_ >= std::chrono::seconds(1)) {
    Say("%d xruns (%d since the start)", news.xruns - xruns_reported_, news.xruns);
    xruns_reported_ = news.xruns;
    last_xrun_report_ = now;
  }
}

// Until a signal, the window's close button or the server's end.
heddle::Error Session::Loop() {
  for (;;) {
    // poll skips a negative descriptor, so the third entry is inert without a window.
    pollfd fds[3] = {{signals_, POLLIN, 0}, {jack_->WakeFd(), POLLIN, 0}, {-1, POLLIN, 0}};
    Clock::time_point wake = Clock::now() + std::chrono::seconds(1);
    if (window_) {
      fds[2].fd = window_->Fd();
      wake = std::min(wake, window_->NextTick());
    }
    // Rounded up so that poll does not end just before a tick and spin: 2.3 ms left waits 3 ms. A
    // tick already past gives a negative wait, clamped to 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
    poll(fds, 3, int(std::clamp<int64_t>(wait.count(), 0, 1000)));
    if (fds[0].revents & POLLIN) return {};
    ApplyNews(jack_->TakeNews());
    if (server_gone_) return {};
    if (window_) {
      heddle::Result<bool> open = window_->Serve();
      if (!open) return open.error();
      if (!*open) return {};
    }
    // Moves on edits that found the ring full; the one-second cap on the wait keeps them from
    // sitting there when no further events come.
    edits_.Flush();
  }
}

int Session::Run() {
  // Say returns nothing, so the comma expression prints the message and yields the exit status.
  if (heddle::Error err = MakeInstance())
    return Say("cannot make the plug-in: %s", err.Text()), kFailed;
  if (heddle::Error err = LoadStartState()) return Say("%s", err.Text()), kFailed;
  auto start = StartValues(*instance_, options_);
  if (!start) return Say("%s", start.error().Text()), kUsage;
  auto controllers = ControllerMappings(*instance_, options_);
  if (!controllers) return Say("%s", controllers.error().Text()), kUsage;
  player_ =
      std::make_unique<Player>(*instance_, edits_, std::move(*start), std::move(*controllers));

  // The server first: without one no window is ever shown.
  auto jack = JackClient::Open(options_.client_name.empty() ? program_ : options_.client_name,
                               options_.mono_input, program_);
  if (!jack) return Say("%s", jack.error().Text()), kFailed;
  jack_ = std::move(*jack);
  rate_ = jack_->SampleRate();
  frames_ = jack_->BufferSize();
  // Started before Activate, since JACK may ask for audio as soon as the client is active.
  if (heddle::Error err = player_->Start(rate_, frames_))
    return Say("cannot play at %g Hz, %d frames a period: %s", rate_, frames_, err.Text()), kFailed;
  if (heddle::Error err = jack_->Activate(*player_)) return Say("%s", err.Text()), kFailed;
  // JACK connects only ports of an active client, so this follows Activate.
  if (heddle::Error err = jack_->Connect(options_)) return Say("%s", err.Text()), kFailed;
  std::printf("%s: playing as JACK client \"%s\" at %g Hz, %u frames a period\n", program_.c_str(),
              jack_->Name().c_str(), rate_, frames_);
  // Piped output is buffered, and the line would otherwise sit there while the loop runs.
  std::fflush(stdout);

  if (options_.gui) {
    auto window = EditorWindow::Create(*instance_);
    heddle::Error err =
        window ? (*window)->Open(options_.scale, std::string(description_.name), program_)
               : window.error();
    if (err) return Say("%s", err.Text()), kFailed;
    window_ = std::move(*window);
  }
  const heddle::Error loop = Loop();
  // The window goes first so that it makes no new edits, then playing ends, and the state is read
  // last.
  window_.reset();
  player_->Stop();
  jack_->Close();
  player_->Flush();
  const bool saved = Save();
  // Reported after the save, so a window failure does not cost the settings.
  if (loop) return Say("%s", loop.Text()), kFailed;
  if (server_gone_) {
    if (saved)
      Say("the JACK server went away; the settings are saved in %s", last_state_.string());
    else
      Say("the JACK server went away");
    return kFailed;
  }
  return saved ? 0 : kFailed;
}

}  // namespace

int Run(std::span<const char* const> args) {
  const heddle::Description& d = heddle::ExportedPlugin().description;
  const std::string program = Lower(d.name);
  heddle::Result<Options> options = ParseOptions(args);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), options.error().Text().c_str());
    return kUsage;
  }
  if (options->help) {
    std::fputs(HelpText(program, d.name).c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("%s %s\n", program.c_str(), std::string(d.version).c_str());
    return 0;
  }
  // Blocked before any thread starts, so that every thread leaves them to the descriptor,
  // which the main loop reads: nothing runs in a handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  const int signals = signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
  // The Session is a temporary that is gone at the end of this statement, so its loop no longer
  // needs the descriptor when it is closed.
  const int status = Session(*options, signals).Run();
  close(signals);
  return status;
}

}  // namespace standalone
