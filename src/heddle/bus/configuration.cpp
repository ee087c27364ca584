/*
 * Finds, counts and activates buses addressed by media type, direction and index. Lookups first
 * pick the audio or event list, then walk it counting only buses of the wanted direction.
 * Activation goes through the found Info, whose live flag is shared with its copies, so copying a
 * configuration does not separate the activation state of such buses.
 */
#include "heddle/bus/configuration.h"

namespace heddle::bus {

// Is() matches this by record identity, so callers must compare with this object or a copy, not
// with a new error of the same text.
const Error kErrBusNotFound = Error::Message("bus not found");

Configuration::Configuration(std::vector<Info> audio_buses, std::vector<Info> event_buses)
    : audio_buses_(std::move(audio_buses)), event_buses_(std::move(event_buses)) {}

namespace {

// A template so that const and mutable lists share one lookup; an unknown media type gives null.
template <typename List>
auto* BusesOf(List& audio, List& event, MediaType media_type) {
  return media_type == kAudio ? &audio : media_type == kEvent ? &event : nullptr;
}

// The index counts only the buses of the list that have the direction.
template <typename List>
auto* FindIn(List* list, Direction direction, int32_t index) {
  // decltype does not evaluate its operand, so a null list is not dereferenced here.
  decltype(&(*list)[0]) found = nullptr;
  if (!list || index < 0) return found;
  int32_t seen = 0;
  for (auto& info : *list) {
    if (info.direction != direction) continue;
    // For a list of input, output, output, asking for output 1 skips the input, passes the first
    // output at seen = 0 and returns the third entry.
    if (seen++ == index) return &info;
  }
  return found;
}

}  // namespace

const Info* Configuration::FindBus(MediaType media_type, Direction direction, int32_t index) const {
  return FindIn(BusesOf(audio_buses_, event_buses_, media_type), direction, index);
}

std::optional<Info> Configuration::GetBusInfo(MediaType media_type, Direction direction,
                                              int32_t index) const {
  const Info* info = FindBus(media_type, direction, index);
  if (!info) return std::nullopt;
  Info copy = *info;
  // SetActive leaves is_active alone when a live flag exists, so the copied value may be stale and
  // is refreshed here.
  copy.is_active = info->Active();
  return copy;
}

Error Configuration::SetBusActive(MediaType media_type, Direction direction, int32_t index,
                                  bool active) {
  Info* info = FindIn(BusesOf(audio_buses_, event_buses_, media_type), direction, index);
  if (!info)
    return Errorf("%w: %s %s bus %d", kErrBusNotFound, media_type == kAudio ? "audio" : "event",
                  direction == kInput ? "input" : "output", index);
  info->SetActive(active);
  return {};
}

int32_t Configuration::GetBusCount(MediaType media_type, Direction direction) const {
  const std::vector<Info>* list = BusesOf(audio_buses_, event_buses_, media_type);
  if (!list) return 0;
  int32_t count = 0;
  for (const Info& info : *list) count += info.direction == direction;
  return count;
}

Configuration Stereo() {
  return Configuration({Info(kAudio, kInput, 2, "Stereo In", kMain, true),
                        Info(kAudio, kOutput, 2, "Stereo Out", kMain, true)},
                       {});
}

}  // namespace heddle::bus
