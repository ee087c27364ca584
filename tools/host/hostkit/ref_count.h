// Reference counting and interface facets for host objects.
//
// A host object lives as long as its C++ owner; the owner holds one reference for that
// whole life and the plug-in's references come and go on top of it. Before the owner lets
// the object go it can check that the plug-in gave back everything it took (count 1) and
// never released more than it held.
#pragma once

#include <atomic>
#include <cstdint>

#include "formats/vst3/abi.h"

namespace hostkit {

class RefCount {
 public:
  uint32_t Add() { return count_.fetch_add(1) + 1; }
  // Never drops below zero; a release past zero is remembered instead.
  uint32_t Drop() {
    uint32_t c = count_.load();
    while (true) {
      if (c == 0) {
        over_released_.store(true);
        return 0;
      }
      if (count_.compare_exchange_weak(c, c - 1)) return c - 1;
    }
  }
  uint32_t count() const { return count_.load(); }
  bool OverReleased() const { return over_released_.load(); }
  // Only the owner's reference is left and nothing was released twice.
  bool Balanced() const { return count() == 1 && !OverReleased(); }

 private:
  std::atomic<uint32_t> count_{1};
  std::atomic<bool> over_released_{false};
};

// The record handed to the plug-in for one interface: the table pointer it calls through,
// followed by the owning C++ object (invisible to the plug-in).
template <typename Interface, typename Owner>
struct Facet {
  Interface iface;
  Owner* owner;
  static Owner& Of(Interface* self) { return *reinterpret_cast<Facet*>(self)->owner; }
};

// Answers a query with `answer` (one more reference) or refuses it with a null pointer.
inline vst3::tresult AnswerQuery(void** obj, void* answer, RefCount& refs) {
  if (!obj) return vst3::kInvalidArgument;
  *obj = answer;
  if (!answer) return vst3::kNoInterface;
  refs.Add();
  return vst3::kResultOk;
}

}  // namespace hostkit
