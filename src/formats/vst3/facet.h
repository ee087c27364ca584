// The record handed to the host for one interface: its table, then the C++ object that
// serves it (invisible to the host), so every table slot reaches its object in one step.
#pragma once

namespace vst3::wrapper {

template <typename Interface, typename Owner>
struct Facet {
  decltype(Interface::vtbl) vtbl;
  Owner* owner;

  Interface* Iface() { return reinterpret_cast<Interface*>(this); }
  static Owner& Of(Interface* self) { return *reinterpret_cast<Facet*>(self)->owner; }
};

}  // namespace vst3::wrapper
