// Counts heap allocations and mutex acquisitions made by the calling thread while a probe
// is open. Linking this into a test replaces malloc and pthread_mutex_lock for the whole
// process, plug-in libraries loaded with dlopen included.
#pragma once

#include <cstdint>

namespace testsupport {

struct RealtimeCounts {
  uint64_t allocations = 0;
  uint64_t mutex_locks = 0;
  uint64_t rw_locks = 0;  // reader-writer locks, which only the event queues may take
};

class RealtimeProbe {
 public:
  RealtimeProbe();
  ~RealtimeProbe();
  RealtimeCounts Counts() const;
};

}  // namespace testsupport
