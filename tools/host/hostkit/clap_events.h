// Event lists a CLAP host hands process and flush: input events copied into room reserved up
// front, so that filling a list between blocks allocates nothing, and an output list that keeps
// what the plug-in pushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/clap/abi.h"

namespace hostkit {

class ClapInputEvents {
 public:
  explicit ClapInputEvents(size_t max_events = 1024);

  const clap::clap_input_events* List() const { return &list_; }
  void Clear();
  // Copies `size` bytes of the event; false when the list is full.
  bool Add(const clap::clap_event_header& event);
  // A global value change, as most hosts send it (note, port, channel and key -1).
  bool AddParamValue(uint32_t time, clap::clap_id id, double value);

 private:
  static uint32_t Count(const clap::clap_input_events* list);
  static const clap::clap_event_header* Get(const clap::clap_input_events* list, uint32_t index);

  clap::clap_input_events list_;
  std::vector<uint8_t> bytes_;  // 8-byte aligned records, back to back
  std::vector<size_t> offsets_;
  size_t used_ = 0;
};

// One event the plug-in pushed, by its kind.
struct ClapOutputEvent {
  uint16_t type = 0;
  uint32_t time = 0;
  clap::clap_id param_id = 0;
  double value = 0;  // PARAM_VALUE only
};

class ClapOutputEvents {
 public:
  explicit ClapOutputEvents(size_t max_events = 1024);

  const clap::clap_output_events* List() const { return &list_; }
  void Clear() { events_.clear(); }
  const std::vector<ClapOutputEvent>& Events() const { return events_; }
  // From then on try_push answers false, as a host with a full queue does.
  void Refuse(bool refuse) { refuse_ = refuse; }

 private:
  static bool TryPush(const clap::clap_output_events* list, const clap::clap_event_header* e);

  clap::clap_output_events list_;
  std::vector<ClapOutputEvent> events_;
  size_t max_events_;
  bool refuse_ = false;
};

}  // namespace hostkit
