/*
 * Reads and switches a bus's activation, using the shared atomic flag when there is one and the
 * plain is_active field otherwise.
 */
#include "heddle/bus/info.h"

namespace heddle::bus {

bool Info::Active() const noexcept {
  return active ? active->load(std::memory_order_acquire) : is_active;
}

bool Info::DefaultActive() const noexcept {
  // Without a live flag default_active was not set by the constructor, so is_active stands in for
  // it.
  return active ? default_active : is_active;
}

// With a live flag the change reaches every copy sharing it, while is_active keeps its old value.
void Info::SetActive(bool on) noexcept {
  if (active)
    active->store(on, std::memory_order_release);
  else
    is_active = on;
}

Info::Info(MediaType media_type, Direction direction, int32_t channel_count, std::string name,
           Type bus_type, bool initially_active)
    : media_type(media_type),
      direction(direction),
      channel_count(channel_count),
      name(std::move(name)),
      bus_type(bus_type),
      is_active(initially_active),
      default_active(initially_active),
      active(std::make_shared<std::atomic<bool>>(initially_active)) {}

}  // namespace heddle::bus
