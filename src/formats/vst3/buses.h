// The host's bus questions answered from a processor's bus configuration; speaker
// arrangements derive from the channel counts. A null configuration stands for an instance
// that has no buses (yet).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "formats/vst3/abi.h"
#include "heddle/bus/configuration.h"
#include "heddle/core/error.h"

namespace vst3::wrapper {

// A host's media type and direction in the framework's terms; nothing for a number VST 3 does
// not define.
struct BusKind {
  heddle::bus::MediaType media_type;
  heddle::bus::Direction direction;
};
std::optional<BusKind> KindOf(int32_t media_type, int32_t direction);

// getBusCount: 0 for kinds VST 3 does not define.
int32_t BusCount(const heddle::bus::Configuration* buses, int32_t media_type, int32_t direction);
// activateBus: fails without buses and for a bus that is not there.
heddle::Error SetBusActive(heddle::bus::Configuration* buses, int32_t media_type, int32_t direction,
                           int32_t index, bool active);

// The arrangement of a bus of that many channels; nothing for a negative count.
std::optional<SpeakerArrangement> ArrangementOf(int32_t channel_count);

// getBusInfo's record; false when there is no such bus.
bool FillBusInfo(const heddle::bus::Configuration* buses, int32_t media_type, int32_t direction,
                 int32_t index, BusInfo& out);

// getBusArrangement: fails without buses, for a missing audio bus or a negative channel
// count.
heddle::Result<SpeakerArrangement> BusArrangement(const heddle::bus::Configuration* buses,
                                                  int32_t direction, int32_t index);

// The host's (pointer, count) pair as a list: nothing for a negative count or a positive
// count with a null pointer; a count of 0 is the empty list whatever the pointer.
std::optional<std::span<const SpeakerArrangement>> ArrangementList(
    const SpeakerArrangement* arrangements, int32_t count);

// setBusArrangements: success only for exactly the reported arrangements, one per audio bus
// of each direction; the configuration never changes.
heddle::Error SetBusArrangements(const heddle::bus::Configuration* buses,
                                 std::span<const SpeakerArrangement> inputs,
                                 std::span<const SpeakerArrangement> outputs);

}  // namespace vst3::wrapper
