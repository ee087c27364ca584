/*
 * Answers the host's bus queries from a configuration that may be null. Each function settles the
 * null case itself and otherwise delegates to the configuration, keeping the host's raw integers
 * for error messages. Host arrays go through HostArrangementList first, and the resulting spans
 * are then compared by HostSetBusArrangements.
 */
#include "heddle/bus/host.h"

namespace heddle::bus {

namespace {

// Wraps kErrBusNotFound, so Is() recognises it just like the error from SetBusActive.
Error NotFound(int32_t media_type, int32_t direction, int32_t index) {
  return Errorf("%w: mediaType=%d, direction=%d, index=%d", kErrBusNotFound, media_type, direction,
                index);
}

}  // namespace

int32_t HostBusCount(const Configuration* buses, int32_t media_type, int32_t direction) {
  return buses ? buses->GetBusCount(media_type, direction) : 0;
}

std::optional<BusInfo> HostBusInfo(const Configuration* buses, int32_t media_type,
                                   int32_t direction, int32_t index) {
  if (!buses) return std::nullopt;
  std::optional<Info> info = buses->GetBusInfo(media_type, direction, index);
  if (!info) return std::nullopt;
  // The flag reports the default state, not the current one, so it stays the same when the host
  // switches the bus.
  return BusInfo{info->media_type, info->direction, info->channel_count,
                 info->name,       info->bus_type,  info->DefaultActive() ? kDefaultActive : 0};
}

Error HostActivateBus(Configuration* buses, int32_t media_type, int32_t direction, int32_t index,
                      bool state) {
  if (!buses) return NotFound(media_type, direction, index);
  return buses->SetBusActive(media_type, direction, index, state);
}

Result<uint64_t> HostBusArrangement(const Configuration* buses, int32_t direction, int32_t index) {
  // Arrangements exist for audio buses only, hence the fixed media type.
  if (!buses) return NotFound(kAudio, direction, index);
  return buses->BusArrangement(direction, index);
}

std::optional<std::span<const uint64_t>> HostArrangementList(const uint64_t* arrangements,
                                                             int32_t count) {
  // Rejecting negative counts here keeps the cast below from producing a huge length.
  if (count < 0 || (count > 0 && !arrangements)) return std::nullopt;
  if (count == 0) return std::span<const uint64_t>();
  // The span refers to the host's memory without copying, so it is valid only as long as that
  // array is.
  return std::span<const uint64_t>(arrangements, static_cast<size_t>(count));
}

Error HostSetBusArrangements(const Configuration* buses, std::span<const uint64_t> inputs,
                             std::span<const uint64_t> outputs) {
  if (buses) return buses->SetBusArrangements(inputs, outputs);
  // A default configuration has no buses, so the ordinary comparison also decides this case.
  return Configuration().SetBusArrangements(inputs, outputs);
}

}  // namespace heddle::bus
