// A processor's ordered audio and event buses, and the speaker arrangements derived from
// their channel counts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

  int32_t AudioBusCount(Direction direction) const;
  // The arrangement the plug-in reports for an audio bus; fails when there is no such bus or
  // its channel count is negative.
  Result<uint64_t> BusArrangement(Direction direction, int32_t index) const;
  // Accepts exactly the reported arrangements, one per audio bus of each direction; the
  // configuration never changes.
  Error SetBusArrangements(std::span<const uint64_t> inputs,
                           std::span<const uint64_t> outputs) const;

 private:
  const Info* FindBus(MediaType media_type, Direction direction, int32_t index) const;

  std::vector<Info> audio_buses_;
  std::vector<Info> event_buses_;
};

// One active two-channel main input "Stereo In" and output "Stereo Out", no event buses.
Configuration Stereo();

// The speaker bits for a channel count; nullopt for a negative count.
std::optional<uint64_t> SpeakerArrangement(int32_t channel_count);

}  // namespace heddle::bus
