#include "heddle/bus/configuration.h"

namespace heddle::bus {

const Error kErrBusNotFound = Error::Message("bus not found");

Configuration::Configuration(std::vector<Info> audio_buses, std::vector<Info> event_buses)
    : audio_buses_(std::move(audio_buses)), event_buses_(std::move(event_buses)) {}

namespace {

template <typename List>
auto* BusesOf(List& audio, List& event, MediaType media_type) {
  return media_type == kAudio ? &audio : media_type == kEvent ? &event : nullptr;
}

// The index counts only the buses of the list that have the direction.
template <typename List>
auto* FindIn(List* list, Direction direction, int32_t index) {
  decltype(&(*list)[0]) found = nullptr;
  if (!list || index < 0) return found;
  int32_t seen = 0;
  for (auto& info : *list) {
    if (info.direction != direction) continue;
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
  copy.is_active = info->Active();
  return copy;
}

Error Configuration::SetBusActive(MediaType media_type, Direction direction, int32_t index,
                                  bool active) {
  Info* info = FindIn(BusesOf(audio_buses_, event_buses_, media_type), direction, index);
  if (!info)
    return Errorf("%w: mediaType=%d, direction=%d, index=%d", kErrBusNotFound, media_type,
                  direction, index);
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

int32_t Configuration::AudioBusCount(Direction direction) const {
  return GetBusCount(kAudio, direction);
}

Result<uint64_t> Configuration::BusArrangement(Direction direction, int32_t index) const {
  const Info* info = FindBus(kAudio, direction, index);
  if (!info)
    return Errorf("%w: mediaType=%d, direction=%d, index=%d", kErrBusNotFound, kAudio, direction,
                  index);
  std::optional<uint64_t> arrangement = SpeakerArrangement(info->channel_count);
  if (!arrangement)
    return Errorf("bus %q: channel count %d: %w", info->name, info->channel_count,
                  Error::OfKind(ErrorKind::kInvalidArgument));
  return *arrangement;
}

Error Configuration::SetBusArrangements(std::span<const uint64_t> inputs,
                                        std::span<const uint64_t> outputs) const {
  const struct {
    Direction direction;
    std::span<const uint64_t> offered;
  } sides[] = {{kInput, inputs}, {kOutput, outputs}};
  for (const auto& side : sides) {
    int32_t count = AudioBusCount(side.direction);
    if (side.offered.size() != static_cast<size_t>(count))
      return Errorf("set bus arrangements: %d offered for %d buses: %w", side.offered.size(), count,
                    Error::OfKind(ErrorKind::kInvalidArgument));
    for (int32_t i = 0; i < count; ++i) {
      Result<uint64_t> own = BusArrangement(side.direction, i);
      if (!own) return Errorf("set bus arrangements: %w", own.error());
      if (*own != side.offered[i])
        return Errorf("set bus arrangements: bus %d: arrangement %d, not %d: %w", i,
                      side.offered[i], *own, Error::OfKind(ErrorKind::kInvalidArgument));
    }
  }
  return {};
}

Configuration Stereo() {
  return Configuration({NewInfo(kAudio, kInput, 2, "Stereo In", kMain, true),
                        NewInfo(kAudio, kOutput, 2, "Stereo Out", kMain, true)},
                       {});
}

std::optional<uint64_t> SpeakerArrangement(int32_t channel_count) {
  switch (channel_count) {
    case 1:
      return uint64_t{1} << 19;  // centre mono
    case 2:
      return 0x3;  // L R
    case 4:
      return 0x33;  // L R Ls Rs
    case 5:
      return 0x37;  // L R C Ls Rs
    case 6:
      return 0x3f;  // L R C LFE Ls Rs
    case 7:
      return 0x637;  // L R C Ls Rs Sl Sr
    case 8:
      return 0x63f;  // L R C LFE Ls Rs Sl Sr
  }
  if (channel_count < 0) return std::nullopt;
  if (channel_count >= 64) return ~uint64_t{0};
  return (uint64_t{1} << channel_count) - 1;
}

}  // namespace heddle::bus
