#include "heddle/bus/info.h"

namespace heddle::bus {

bool Info::Active() const noexcept {
  return active ? active->load(std::memory_order_acquire) : IsActive;
}

bool Info::DefaultActive() const noexcept {
  return active ? defaultActive : IsActive;
}

void Info::setActive(bool on) noexcept {
  if (active)
    active->store(on, std::memory_order_release);
  else
    IsActive = on;
}

Info NewInfo(bus::MediaType mediaType, bus::Direction direction, int32_t channelCount,
             std::string name, Type busType, bool active) {
  Info info;
  info.MediaType = mediaType;
  info.Direction = direction;
  info.ChannelCount = channelCount;
  info.Name = std::move(name);
  info.BusType = busType;
  info.IsActive = active;
  info.defaultActive = active;
  info.active = std::make_shared<std::atomic<bool>>(active);
  return info;
}

}  // namespace heddle::bus
