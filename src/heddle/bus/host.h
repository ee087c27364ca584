// The answers to the host's bus questions, for the bridge to copy into the host's records.
// A null configuration stands for a component without buses.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "heddle/bus/configuration.h"
#include "heddle/core/error.h"

namespace heddle::bus {

inline constexpr uint32_t kDefaultActive = 1;

// The host's bus record before conversion; name is UTF-8 (the bridge writes it as UTF-16).
struct BusInfo {
  bus::MediaType media_type = kAudio;
  bus::Direction direction = kInput;
  int32_t channel_count = 0;
  std::string name;
  Type bus_type = kMain;
  uint32_t flags = 0;  // kDefaultActive when the bus is active by default
};

// getBusCount: 0 without buses or for an unknown media type.
int32_t HostBusCount(const Configuration* buses, int32_t media_type, int32_t direction);

// getBusInfo: nullopt (kResultFalse) when the bus does not exist.
std::optional<BusInfo> HostBusInfo(const Configuration* buses, int32_t media_type,
                                   int32_t direction, int32_t index);

// activateBus: wraps kErrBusNotFound without buses or for a missing bus.
Error HostActivateBus(Configuration* buses, int32_t media_type, int32_t direction, int32_t index,
                      bool state);

// getBusArrangement: fails without buses, for a missing audio bus or a negative channel count;
// write the value to the host only on success.
Result<uint64_t> HostBusArrangement(const Configuration* buses, int32_t direction, int32_t index);

// The host's (pointer, count) pair as a list: nullopt (kResultFalse before anything else) for a
// negative count or a positive count with a null pointer; a count of 0 is the empty list
// whatever the pointer.
std::optional<std::span<const uint64_t>> HostArrangementList(const uint64_t* arrangements,
                                                             int32_t count);

// setBusArrangements: success only for exactly the reported arrangements. Without buses only
// two empty lists are accepted.
Error HostSetBusArrangements(const Configuration* buses, std::span<const uint64_t> inputs,
                             std::span<const uint64_t> outputs);

}  // namespace heddle::bus
