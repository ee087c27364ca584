// The record handed to the host for one interface: its table, then the C++ object that
// serves it (invisible to the host), so every table slot reaches its object in one step.
#pragma once

#include <cstdint>

#include "formats/vst3/abi.h"

namespace vst3::wrapper {

template <typename Interface, typename Owner>
struct Facet {
  decltype(Interface::vtbl) vtbl;
  Owner* owner;

  Interface* Iface() { return reinterpret_cast<Interface*>(this); }
  static Owner& Of(Interface* self) { return *reinterpret_cast<Facet*>(self)->owner; }

  // The FUnknown slots of the interface: every facet of an object shares its identity and
  // its reference count.
  static tresult QueryInterface(Interface* self, const uint8_t* iid, void** obj) {
    return Of(self).QueryInterface(iid, obj);
  }
  static uint32_t AddRef(Interface* self) { return Of(self).AddRef(); }
  static uint32_t Release(Interface* self) { return Of(self).Release(); }
};

}  // namespace vst3::wrapper
