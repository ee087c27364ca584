// The state extension: the instance's state blob, the same bytes the other editions keep,
// through the host's streams, which may take or give fewer bytes per call than asked.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/clap/extensions.h"
#include "formats/clap/plugin.h"

namespace clap::wrapper {

namespace {

// A stream that never ends is no state of ours.
constexpr size_t kMaxStateBytes = 16 << 20;
constexpr size_t kReadChunk = 4096;

bool WriteAll(const clap_ostream& stream, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const int64_t n = stream.write(&stream, bytes.data(), bytes.size());
    if (n <= 0 || uint64_t(n) > bytes.size()) return false;
    bytes = bytes.subspan(size_t(n));
  }
  return true;
}

// Every byte up to the end of the stream; nothing on an error or past the limit.
std::optional<std::vector<uint8_t>> ReadAll(const clap_istream& stream) {
  std::vector<uint8_t> bytes;
  for (;;) {
    const size_t at = bytes.size();
    if (at > kMaxStateBytes) return std::nullopt;
    bytes.resize(at + kReadChunk);
    const int64_t n = stream.read(&stream, bytes.data() + at, kReadChunk);
    if (n < 0 || uint64_t(n) > kReadChunk) return std::nullopt;
    bytes.resize(at + size_t(n));
    if (n == 0) return bytes;
  }
}

bool Save(const clap_plugin* plugin, const clap_ostream* stream) {
  return OnPlugin("clap_plugin_state.save", plugin, false, [&](Plugin& p) {
    p.GetHost().CheckMainThread("clap_plugin_state.save");
    if (!stream || !stream->write) return false;
    p.GetInstance().ReportAppliedPrograms();
    const auto blob = p.GetInstance().GetState();
    if (!blob) {
      p.GetHost().Log(CLAP_LOG_ERROR, "save state: " + blob.error().Text());
      return false;
    }
    return WriteAll(*stream, blob.value());
  });
}

// The whole blob is checked before anything of it is applied, so a short or broken stream
// changes nothing.
bool Load(const clap_plugin* plugin, const clap_istream* stream) {
  return OnPlugin("clap_plugin_state.load", plugin, false, [&](Plugin& p) {
    p.GetHost().CheckMainThread("clap_plugin_state.load");
    if (!stream || !stream->read) return false;
    const std::optional<std::vector<uint8_t>> bytes = ReadAll(*stream);
    if (!bytes) {
      p.GetHost().Log(CLAP_LOG_ERROR, "load state: the host's stream failed");
      return false;
    }
    if (heddle::Error err = p.GetInstance().SetState(*bytes)) {
      p.GetHost().Log(CLAP_LOG_ERROR, "load state: " + err.Text());
      return false;
    }
    p.GetHost().RescanValues();
    return true;
  });
}

}  // namespace

const clap_plugin_state kState = {Save, Load};

}  // namespace clap::wrapper
