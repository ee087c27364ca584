// Whole files in and out, with every failure told in the user's words ("guitar.wav: no such
// file", "out/: is a directory").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cli {

// What went wrong with `path`, from the errno of the failed call.
std::string FileError(const std::string& path, int error_number);

// A file a command reads, and what the user calls it: "the input", "--state".
struct ReadFile {
  std::string path;
  std::string role;
};

// Throws HostError, before anything is written, when `output` is one of the files the command
// reads or lies inside the bundle, under any name: the same path, another spelling, a symbolic
// or hard link (device and inode compared).
void RefuseOverwriting(const std::string& output, const std::vector<ReadFile>& reads,
                       const std::string& bundle);

// Throw HostError.
std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

// A file written whole or not at all. Opening makes a temporary file in the target's folder,
// so a path that cannot be written is refused before any work is done; Commit puts it in the
// target's place, and without Commit it is removed again. Failures throw HostError.
class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return path_; }
  // The temporary file, open for writing and seeking.
  int Descriptor() const { return fd_; }
  void Write(std::span<const uint8_t> bytes);
  // Everything reached the disk, then the target is replaced.
  void Commit();

 private:
  std::string path_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace cli
