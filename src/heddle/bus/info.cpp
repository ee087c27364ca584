#include "heddle/bus/info.h"

namespace heddle::bus {

bool Info::Active() const noexcept {
  return active ? active->load(std::memory_order_acquire) : is_active;
}

bool Info::DefaultActive() const noexcept {
  return active ? default_active : is_active;
}

void Info::SetActive(bool on) noexcept {
  if (active)
    active->store(on, std::memory_order_release);
  else
    is_active = on;
}

Info NewInfo(bus::MediaType media_type, bus::Direction direction, int32_t channel_count,
             std::string name, Type bus_type, bool active) {
  Info info;
  info.media_type = media_type;
  info.direction = direction;
  info.channel_count = channel_count;
  info.name = std::move(name);
  info.bus_type = bus_type;
  info.is_active = active;
  info.default_active = active;
  info.active = std::make_shared<std::atomic<bool>>(active);
  return info;
}

}  // namespace heddle::bus
