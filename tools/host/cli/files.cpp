/*
 * Reads whole files into memory, and writes output through a temporary file that takes the
 * target's name only at the end. Failed system calls become a HostError worded by FileError, so
 * errno has to be read before another call can change it. RefuseOverwriting belongs before Commit,
 * whose rename replaces whatever bears the target's name. OutputFile's descriptor and temporary
 * name tell its destructor what is left to clean up.
 */
#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "hostkit/host_error.h"

namespace cli {

using hostkit::HostError;

std::string FileError(const std::string& path, int error_number) {
  static const struct {
    int error_number;
    const char* words;
  } kWords[] = {
      {ENOENT, "no such file"},
      {EISDIR, "is a directory"},
      {ENOTDIR, "part of the path is a file, not a folder"},
      {EACCES, "permission denied"},
      {EPERM, "permission denied"},
      {ENOSPC, "the disk is full"},
      {EDQUOT, "the disk is full"},
      {EROFS, "the file system is read-only"},
      {EFBIG, "the file would grow beyond the size allowed"},
  };
  for (const auto& w : kWords)
    if (w.error_number == error_number) return path + ": " + w.words;
  std::string what = std::strerror(error_number);
  // Lower case, to read on after the colon: "Input/output error" becomes "input/output error".
  if (!what.empty()) what[0] = char(std::tolower(static_cast<unsigned char>(what[0])));
  return path + ": " + what;
}

namespace {

// Inode numbers are unique only within one device, so both are compared. A path that cannot be
// examined counts as a different file.
bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b;
  return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void RefuseOverwriting(const std::string& output, const std::vector<ReadFile>& reads,
                       const std::string& bundle) {
  struct stat target;
  // An output that does not exist yet cannot be one of the inputs; a folder is left for OutputFile
  // to refuse.
  if (stat(output.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) return;
  for (const ReadFile& r : reads)
    if (SameFile(target, r.path))
      throw HostError(output + " is " + r.role + " (" + r.path +
                      ") as well; writing it would destroy it, so write to another file");
  if (SameFile(target, bundle))
    throw HostError(output + " is the plug-in (" + bundle + "); write to another file");
  std::error_code error;
  if (!std::filesystem::is_directory(bundle, error)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle, error))
    if (SameFile(target, entry.path().string()))
      throw HostError(output + " is " + entry.path().string() +
                      " of the plug-in's bundle; write to another file");
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw HostError(FileError(path, errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    // Reads until end of file rather than by a size asked beforehand, so pipes work too. An
    // interrupted read is simply repeated.
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, so it is kept first.
      const int error = errno;
      close(fd);
      throw HostError(FileError(path, error));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fd);
  return bytes;
}

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

namespace {

// "nodir/out.wav: no such folder" rather than "no such file" for a file about to be made.
std::string CreateError(const std::string& path, int error_number) {
  // The file is opened with O_CREAT, so ENOENT means that its folder is missing.
  return error_number == ENOENT ? path + ": no such folder" : FileError(path, error_number);
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat target;
  // Without this check a folder as target would come to light only when Commit renames.
  if (stat(path_.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
    throw HostError(FileError(path_, EISDIR));
  const std::filesystem::path p(path_);
  if (!p.has_filename()) throw HostError(path_ + ": names a folder, not a file");
  // The temporary file shares the target's folder because rename cannot cross file systems.
  const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : ".";
  // Hidden, and unique to this process; mode 0666 lets the umask decide as for any new file.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temp_ = (folder / ("." + p.filename().string() + ".part-" + std::to_string(getpid()) + "-" +
                       std::to_string(attempt)))
                .string();
    fd_ = open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes a name already taken fail with EEXIST; the next number is then tried, from 0 to
    // 99. For out.wav the first name in process 1234 is .out.wav.part-1234-0.
    if (fd_ < 0 && (errno != EEXIST || attempt == 99)) {
      const int error = errno;
      temp_.clear();
      throw HostError(CreateError(path_, error));
    }
  }
}

// After a successful Commit both conditions are false and the finished file stays.
OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw HostError(FileError(path_, errno));
    // write may take fewer bytes than offered; the loop goes on with the rest.
    bytes = bytes.subspan(size_t(n));
  }
}

void OutputFile::Commit() {
  // The data is forced to disk before the rename, so that a crash cannot leave the target's name
  // on a half-written file.
  if (fsync(fd_) != 0) throw HostError(FileError(path_, errno));
  const int closed = close(fd_);
  // Cleared before the result is checked, so the destructor does not close the descriptor a second
  // time.
  fd_ = -1;
  if (closed != 0) throw HostError(FileError(path_, errno));
  if (rename(temp_.c_str(), path_.c_str()) != 0) throw HostError(FileError(path_, errno));
  temp_.clear();
}

}  // namespace cli
