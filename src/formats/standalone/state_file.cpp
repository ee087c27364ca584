/*
 * Finds, loads and replaces the program's saved state, treated as one opaque run of bytes. Reading
 * keeps a missing file apart from a failed read, so a first run is no error. Writing goes through
 * a temporary file, which is removed again when a later step fails.
 */
#include "formats/standalone/state_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace standalone {

namespace fs = std::filesystem;
using heddle::Errorf;

fs::path LastStatePath(std::string_view program) {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // An empty variable counts as unset. Without HOME as well, the path starts at the current
  // folder, under ./.local/state.
  const char* home = std::getenv("HOME");
  // A relative XDG_STATE_HOME is to be ignored.
  fs::path base = xdg && *xdg == '/' ? fs::path(xdg)
                                     : fs::path(home && *home ? home : ".") / ".local" / "state";
  return base / program / "last.state";
}

heddle::Result<std::optional<std::vector<uint8_t>>> ReadStateFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return std::optional<std::vector<uint8_t>>();
    return Errorf("cannot read %s: %s", path.string(), std::strerror(errno));
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return Errorf("cannot read %s", path.string());
  return std::optional(std::move(bytes));
}

heddle::Error WriteStateFile(const fs::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return Errorf("cannot make the folder %s: %s", path.parent_path().string(), ec.message());
  // The same folder means the same file system, which rename needs. mkstemp fills in the six X in
  // place and creates the file for its owner alone.
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0)
    return Errorf("cannot write in %s: %s", path.parent_path().string(), std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // The data has to reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file. errno is saved next because close may change it.
  const bool written = done == bytes.size() && fsync(fd) == 0;
  const int saved_errno = errno;
  close(fd);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return Errorf("cannot write %s: %s", path.string(),
                  std::strerror(written ? errno : saved_errno));
  }
  return {};
}

}  // namespace standalone
