/*
 * Presents the host to a plug-in as an IHostApplication that gives its name and declines to create
 * objects. The vtable entries find the HostContext behind the interface pointer where they need
 * its state; the name and the refusal need none.
 */
#include "hostkit/host_context.h"

#include <span>
#include <type_traits>

#include "heddle/core/utf.h"

namespace hostkit {

using vst3::tresult;
using AppFacet = Facet<vst3::IHostApplication, HostContext>;

const vst3::IHostApplicationVtbl HostContext::kVtbl = {
    [](vst3::IHostApplication* h, const uint8_t* iid, void** obj) {
      return AppFacet::Of(h).QueryInterface(iid, obj);
    },
    [](vst3::IHostApplication* h) { return AppFacet::Of(h).refs_.Add(); },
    [](vst3::IHostApplication* h) { return AppFacet::Of(h).refs_.Drop(); },
    [](vst3::IHostApplication*, vst3::char16* name) -> tresult {
      if (!name) return vst3::kInvalidArgument;
      // The parameter is a bare pointer, so the buffer's length has to come from the String128
      // type.
      heddle::utf::PutUtf16(std::span(name, std::extent_v<vst3::String128>), kHostName);
      return vst3::kResultOk;
    },
    // The host creates no messages or attribute lists for plug-ins.
    [](vst3::IHostApplication*, uint8_t*, uint8_t*, void** obj) -> tresult {
      // Cleared so that a caller ignoring the result does not pick up a stale pointer.
      if (obj) *obj = nullptr;
      return vst3::kNoInterface;
    },
};

tresult HostContext::QueryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IHostApplication_iid);
  // A null answer stands for an interface this object does not have.
  return AnswerQuery(obj, ours ? Iface() : nullptr, refs_);
}

}  // namespace hostkit
