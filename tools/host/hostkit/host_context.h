// The context handed to initialize: it answers IHostApplication with the name "tarnel-host".
#pragma once

#include "formats/vst3/abi.h"
#include "hostkit/ref_count.h"

namespace hostkit {

inline constexpr const char* kHostName = "tarnel-host";

class HostContext {
 public:
  HostContext() = default;
  // Copies are refused because facet_ stores a pointer to its own object; a copied facet would
  // still lead calls to the first one.
  HostContext(const HostContext&) = delete;
  HostContext& operator=(const HostContext&) = delete;

  // The cast relies on an interface's function table beginning with the three FUnknown entries.
  vst3::FUnknown* Unknown() { return reinterpret_cast<vst3::FUnknown*>(&facet_.iface); }
  vst3::IHostApplication* Iface() { return &facet_.iface; }
  const RefCount& Refs() const { return refs_; }

 private:
  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  static const vst3::IHostApplicationVtbl kVtbl;

  Facet<vst3::IHostApplication, HostContext> facet_{{&kVtbl}, this};
  RefCount refs_;
};

}  // namespace hostkit
