// A few values made by key, kept so that keys seen again find them: a drag back and forth shows
// the same angles and sounds again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnel::editor {

template <typename Key, typename Value, std::size_t Slots>
class Recent {
 public:
  // The value kept for key; else make(value) makes it over the least recently used one (whose
  // storage it may keep) once all slots are taken.
  template <typename Make>
  const Value& Get(const Key& key, Make&& make) {
    Slot* slot = nullptr;
    for (Slot& s : slots_) {
      if (s.key == key) {
        s.used = ++uses_;
        return s.value;
      }
      if (!slot || s.used < slot->used) slot = &s;
    }
    if (slots_.size() < Slots) slot = &slots_.emplace_back();
    slot->key = key;
    slot->used = ++uses_;
    make(slot->value);
    return slot->value;
  }
  void Clear() { slots_.clear(); }

 private:
  struct Slot {
    Key key{};
    std::uint64_t used = 0;
    Value value{};
  };
  std::vector<Slot> slots_;
  std::uint64_t uses_ = 0;
};

}  // namespace tarnel::editor
