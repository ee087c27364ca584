// One bus of a processor's configuration and the value kinds that address it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace heddle::bus {

enum MediaType : uint8_t { kAudio, kEvent };
enum Direction : uint8_t { kInput, kOutput };
enum Type : uint8_t { kMain, kAux };

// Copies share the live activation flag, so a copy sees later activation changes through
// Active() while its own is_active keeps the state at the time of the copy.
struct Info {
  Info() = default;
  // A bus with its own live flag, starting in the given state, which is also its default.
  Info(MediaType media_type, Direction direction, int32_t channel_count, std::string name,
       Type bus_type, bool initially_active);

  bus::MediaType media_type = kAudio;
  bus::Direction direction = kInput;
  int32_t channel_count = 0;
  std::string name;
  Type bus_type = kMain;
  bool is_active = false;
  bool default_active = false;
  std::shared_ptr<std::atomic<bool>> active;  // may be null

  // Lock-free: the audio thread reads it every block.
  bool Active() const noexcept;
  bool DefaultActive() const noexcept;
  void SetActive(bool on) noexcept;
};

}  // namespace heddle::bus
