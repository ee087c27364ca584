/*
 * Translates the host's bus numbers into the framework's terms and answers from a bus
 * configuration, keeping no state of its own. KindOf screens media type and direction before the
 * configuration is asked. BusArrangement derives a speaker layout from the channel count through
 * ArrangementOf, and SetBusArrangements compares offers against that same result, so what is
 * reported and what is accepted cannot drift apart. Only SetBusActive asks the configuration for a
 * change.
 */
#include "formats/vst3/buses.h"

#include "formats/vst3/text.h"

namespace vst3::wrapper {

using heddle::Error;
using heddle::Errorf;
using heddle::ErrorKind;

namespace {

// Keeps the host's raw numbers, so an undefined media type such as 7 appears in the message as it
// was sent.
Error NotFound(int32_t media_type, int32_t direction, int32_t index) {
  return Errorf("%w: mediaType=%d, direction=%d, index=%d", heddle::bus::kErrBusNotFound,
                media_type, direction, index);
}

int32_t AudioBusCount(const heddle::bus::Configuration* buses, int32_t direction) {
  return BusCount(buses, kAudio, direction);
}

}  // namespace

std::optional<BusKind> KindOf(int32_t media_type, int32_t direction) {
  // Both numbers must be checked before the conversion below, which treats everything that is not
  // audio as event and everything that is not input as output.
  if ((media_type != kAudio && media_type != kEvent) ||
      (direction != kInput && direction != kOutput))
    return std::nullopt;
  return BusKind{media_type == kAudio ? heddle::bus::kAudio : heddle::bus::kEvent,
                 direction == kInput ? heddle::bus::kInput : heddle::bus::kOutput};
}

int32_t BusCount(const heddle::bus::Configuration* buses, int32_t media_type, int32_t direction) {
  const std::optional<BusKind> kind = KindOf(media_type, direction);
  return buses && kind ? buses->GetBusCount(kind->media_type, kind->direction) : 0;
}

Error SetBusActive(heddle::bus::Configuration* buses, int32_t media_type, int32_t direction,
                   int32_t index, bool active) {
  const std::optional<BusKind> kind = KindOf(media_type, direction);
  if (!buses || !kind) return NotFound(media_type, direction, index);
  // The index is passed on unchecked; judging it is left to the configuration.
  return buses->SetBusActive(kind->media_type, kind->direction, index, active);
}

// Common counts map to named layouts; the others, such as 3 or 10, fall through to a plain bit
// mask.
std::optional<SpeakerArrangement> ArrangementOf(int32_t channel_count) {
  switch (channel_count) {
    case 1:
      return kMono;
    case 2:
      return kStereo;
    case 4:
      return k40Music;
    case 5:
      return k50;
    case 6:
      return k51;
    case 7:
      return k70Music;
    case 8:
      return k71Music;
  }
  // Must come before the shift, since shifting by a negative count is undefined; so is shifting by
  // 64 or more, which the next test catches.
  if (channel_count < 0) return std::nullopt;
  // Otherwise the lowest speaker bits, one per channel.
  if (channel_count >= 64) return ~SpeakerArrangement{0};
  // For 3 channels this is 8 - 1 = 7, three low bits; for 0 it is 1 - 1 = 0, the empty
  // arrangement.
  return (SpeakerArrangement{1} << channel_count) - 1;
}

bool FillBusInfo(const heddle::bus::Configuration* buses, int32_t media_type, int32_t direction,
                 int32_t index, BusInfo& out) {
  const std::optional<BusKind> kind = KindOf(media_type, direction);
  if (!buses || !kind) return false;
  const std::optional<heddle::bus::Info> info =
      buses->GetBusInfo(kind->media_type, kind->direction, index);
  if (!info) return false;
  // out is touched only from here on, so a false return leaves it unchanged. Type and direction go
  // back as the host's own numbers, not the framework's.
  out.mediaType = media_type;
  out.direction = direction;
  out.channelCount = info->channel_count;
  PutString128(out.name, info->name);
  out.busType = info->bus_type == heddle::bus::kMain ? kMain : kAux;
  out.flags = info->DefaultActive() ? kDefaultActive : 0;
  return true;
}

heddle::Result<SpeakerArrangement> BusArrangement(const heddle::bus::Configuration* buses,
                                                  int32_t direction, int32_t index) {
  const std::optional<BusKind> kind = KindOf(kAudio, direction);
  const heddle::bus::Info* info =
      buses && kind ? buses->FindBus(heddle::bus::kAudio, kind->direction, index) : nullptr;
  if (!info) return NotFound(kAudio, direction, index);
  const std::optional<SpeakerArrangement> arrangement = ArrangementOf(info->channel_count);
  if (!arrangement)
    return Errorf("bus %q: channel count %d: %w", info->name, info->channel_count,
                  Error::OfKind(ErrorKind::kInvalidArgument));
  return *arrangement;
}

// The span borrows the host's array without copying, so it must not outlive the host call.
std::optional<std::span<const SpeakerArrangement>> ArrangementList(
    const SpeakerArrangement* arrangements, int32_t count) {
  if (count < 0 || (count > 0 && !arrangements)) return std::nullopt;
  if (count == 0) return std::span<const SpeakerArrangement>();
  return std::span<const SpeakerArrangement>(arrangements, static_cast<size_t>(count));
}

Error SetBusArrangements(const heddle::bus::Configuration* buses,
                         std::span<const SpeakerArrangement> inputs,
                         std::span<const SpeakerArrangement> outputs) {
  const struct {
    int32_t direction;
    std::span<const SpeakerArrangement> offered;
  } sides[] = {{kInput, inputs}, {kOutput, outputs}};
  for (const auto& side : sides) {
    // A null configuration counts as 0 buses, so two empty lists succeed and any other offer
    // fails.
    const int32_t count = AudioBusCount(buses, side.direction);
    // Equal sizes are what keep side.offered[i] in range in the loop below.
    if (side.offered.size() != static_cast<size_t>(count))
      return Errorf("set bus arrangements: %d offered for %d buses: %w", side.offered.size(), count,
                    Error::OfKind(ErrorKind::kInvalidArgument));
    for (int32_t i = 0; i < count; ++i) {
      heddle::Result<SpeakerArrangement> own = BusArrangement(buses, side.direction, i);
      if (!own) return Errorf("set bus arrangements: %w", own.error());
      // One mismatch refuses the whole offer: a mono layout offered for a stereo bus fails, even
      // if all other buses match.
      if (*own != side.offered[i])
        return Errorf("set bus arrangements: bus %d: arrangement %d, not %d: %w", i,
                      side.offered[i], *own, Error::OfKind(ErrorKind::kInvalidArgument));
    }
  }
  return {};
}

}  // namespace vst3::wrapper
