// A processor's ordered audio and event buses.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "heddle/bus/info.h"
#include "heddle/core/error.h"

namespace heddle::bus {

extern const Error kErrBusNotFound;

// The lists never change after construction and are read without locks; only the buses'
// activation flags change.
class Configuration {
 public:
  Configuration() = default;
  Configuration(std::vector<Info> audio_buses, std::vector<Info> event_buses);

  const std::vector<Info>& AudioBuses() const { return audio_buses_; }
  const std::vector<Info>& EventBuses() const { return event_buses_; }

  // A copy of the bus whose is_active is its state now; nullopt when there is no such bus.
  std::optional<Info> GetBusInfo(MediaType media_type, Direction direction, int32_t index) const;
  // Wraps kErrBusNotFound when there is no such bus.
  Error SetBusActive(MediaType media_type, Direction direction, int32_t index, bool active);
  int32_t GetBusCount(MediaType media_type, Direction direction) const;
  // Null when there is no such bus.
  const Info* FindBus(MediaType media_type, Direction direction, int32_t index) const;

 private:
  std::vector<Info> audio_buses_;
  std::vector<Info> event_buses_;
};

// One active two-channel main input "Stereo In" and output "Stereo Out", no event buses.
Configuration Stereo();

}  // namespace heddle::bus
