#include "heddle/bus/configuration.h"

namespace heddle::bus {

const Error ErrBusNotFound = Error::message("bus not found");

Configuration::Configuration(std::vector<Info> audioBuses, std::vector<Info> eventBuses)
    : audioBuses_(std::move(audioBuses)), eventBuses_(std::move(eventBuses)) {}

namespace {

template <typename List>
auto* busesOf(List& audio, List& event, MediaType mediaType) {
  return mediaType == kAudio ? &audio : mediaType == kEvent ? &event : nullptr;
}

// The index counts only the buses of the list that have the direction.
template <typename List>
auto* findIn(List* list, Direction direction, int32_t index) {
  decltype(&(*list)[0]) found = nullptr;
  if (!list || index < 0) return found;
  int32_t seen = 0;
  for (auto& info : *list) {
    if (info.Direction != direction) continue;
    if (seen++ == index) return &info;
  }
  return found;
}

}  // namespace

const Info* Configuration::findBus(MediaType mediaType, Direction direction, int32_t index) const {
  return findIn(busesOf(audioBuses_, eventBuses_, mediaType), direction, index);
}

std::optional<Info> Configuration::GetBusInfo(MediaType mediaType, Direction direction,
                                              int32_t index) const {
  const Info* info = findBus(mediaType, direction, index);
  if (!info) return std::nullopt;
  Info copy = *info;
  copy.IsActive = info->Active();
  return copy;
}

Error Configuration::SetBusActive(MediaType mediaType, Direction direction, int32_t index,
                                  bool active) {
  Info* info = findIn(busesOf(audioBuses_, eventBuses_, mediaType), direction, index);
  if (!info)
    return errorf("%w: mediaType=%d, direction=%d, index=%d", ErrBusNotFound, mediaType, direction,
                  index);
  info->setActive(active);
  return {};
}

int32_t Configuration::GetBusCount(MediaType mediaType, Direction direction) const {
  const std::vector<Info>* list = busesOf(audioBuses_, eventBuses_, mediaType);
  if (!list) return 0;
  int32_t count = 0;
  for (const Info& info : *list) count += info.Direction == direction;
  return count;
}

int32_t Configuration::audioBusCount(Direction direction) const {
  return GetBusCount(kAudio, direction);
}

Result<uint64_t> Configuration::busArrangement(Direction direction, int32_t index) const {
  const Info* info = findBus(kAudio, direction, index);
  if (!info)
    return errorf("%w: mediaType=%d, direction=%d, index=%d", ErrBusNotFound, kAudio, direction,
                  index);
  std::optional<uint64_t> arrangement = speakerArrangement(info->ChannelCount);
  if (!arrangement)
    return errorf("bus %q: channel count %d: %w", info->Name, info->ChannelCount,
                  Error::ofKind(ErrorKind::InvalidArgument));
  return *arrangement;
}

Error Configuration::SetBusArrangements(std::span<const uint64_t> inputs,
                                        std::span<const uint64_t> outputs) const {
  const struct {
    Direction direction;
    std::span<const uint64_t> offered;
  } sides[] = {{kInput, inputs}, {kOutput, outputs}};
  for (const auto& side : sides) {
    int32_t count = audioBusCount(side.direction);
    if (side.offered.size() != static_cast<size_t>(count))
      return errorf("set bus arrangements: %d offered for %d buses: %w", side.offered.size(), count,
                    Error::ofKind(ErrorKind::InvalidArgument));
    for (int32_t i = 0; i < count; ++i) {
      Result<uint64_t> own = busArrangement(side.direction, i);
      if (!own) return errorf("set bus arrangements: %w", own.error());
      if (*own != side.offered[i])
        return errorf("set bus arrangements: bus %d: arrangement %d, not %d: %w", i,
                      side.offered[i], *own, Error::ofKind(ErrorKind::InvalidArgument));
    }
  }
  return {};
}

Configuration Stereo() {
  return Configuration({NewInfo(kAudio, kInput, 2, "Stereo In", kMain, true),
                        NewInfo(kAudio, kOutput, 2, "Stereo Out", kMain, true)},
                       {});
}

std::optional<uint64_t> speakerArrangement(int32_t channelCount) {
  switch (channelCount) {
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
  if (channelCount < 0) return std::nullopt;
  if (channelCount >= 64) return ~uint64_t{0};
  return (uint64_t{1} << channelCount) - 1;
}

}  // namespace heddle::bus
