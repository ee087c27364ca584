// Counts heap allocations and lock acquisitions made by the calling thread while a probe
// is open. Linking this into a test replaces malloc and the pthread mutex and reader-writer
// locks for the whole process, plug-in libraries loaded with dlopen included.
#pragma once

#include <cstdint>

namespace testsupport {

struct RealtimeCounts {
  uint64_t allocations = 0;
  uint64_t locks = 0;  // mutexes and reader-writer locks, shared or exclusive
};

class RealtimeProbe {
 public:
  RealtimeProbe();
  ~RealtimeProbe();
  RealtimeCounts Counts() const;
};

}  // namespace testsupport
