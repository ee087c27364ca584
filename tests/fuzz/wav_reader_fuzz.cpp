// tarnel-host's WAV reader over any bytes: a file it opens reads to its end, or it says why
// not; truncated files both ways.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/wav_file.h"
#include "hostkit/host_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("input.wav", MFD_CLOEXEC);
  if (fd < 0 || write(fd, data, size) != ssize_t(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (const bool allow_truncated : {false, true}) {
    try {
      cli::WavReader reader(path, allow_truncated);
      std::vector<float> block(size_t(reader.Channels()) * 64);
      while (reader.Read(block.data(), 64) == 64) {
      }
    } catch (const hostkit::HostError&) {
    }
  }
  close(fd);
  return 0;
}
