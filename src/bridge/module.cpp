// The module's three exports and the process-wide factory object.
#include <atomic>
#include <cstring>
#include <new>

#include "heddle/plugin/bridge_api.h"
#include "heddle/plugin/module_state.h"
#include "vst3/abi_layout.h"

using namespace vst3;

namespace {

// The table pointer has to stay first, since the host's IPluginFactory pointer is this object's
// address.
struct FactoryObject {
  const IPluginFactoryVtbl* vtbl;
  std::atomic<uint32_t> ref_count;
};

// The current factory, or null. This pointer holds no reference of its own, so the last release
// has to clear it.
std::atomic<FactoryObject*> global_factory{nullptr};

FactoryObject* Self(IPluginFactory* f) {
  return reinterpret_cast<FactoryObject*>(f);
}

tresult FactoryQueryInterface(IPluginFactory* f, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginFactory_iid)) {
    Self(f)->ref_count.fetch_add(1);
    *obj = f;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t FactoryAddRef(IPluginFactory* f) {
  return Self(f)->ref_count.fetch_add(1) + 1;
}

uint32_t FactoryRelease(IPluginFactory* f) {
  FactoryObject* o = Self(f);
  uint32_t left = o->ref_count.fetch_sub(1) - 1;
  if (left == 0) {
    // The exchange clears the global only if it still names this object, and does so before the
    // delete so that it is not left dangling. A copy is passed because a failed exchange
    // overwrites its argument.
    FactoryObject* expected = o;
    global_factory.compare_exchange_strong(expected, nullptr);
    delete o;
  }
  return left;
}

tresult FactoryGetFactoryInfo(IPluginFactory*, PFactoryInfo* info) {
  if (!info) return kInvalidArgument;
  heddle::BridgeGetFactoryInfo(info->vendor, info->url, info->email, &info->flags);
  return kResultOk;
}

int32_t FactoryCountClasses(IPluginFactory*) {
  return heddle::BridgeCountClasses();
}

tresult FactoryGetClassInfo(IPluginFactory*, int32_t index, PClassInfo* info) {
  if (!info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  return heddle::BridgeGetClassInfo(index, info->cid, &info->cardinality, info->category,
                                    info->name);
}

// From here on, every failure leaves *obj null.
tresult FactoryCreateInstance(IPluginFactory*, const char* cid, const char* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid) return kInvalidArgument;
  auto* created = static_cast<FUnknown*>(heddle::BridgeCreateInstance(cid));
  if (!created) return kNoInterface;
  tresult r = created->vtbl->queryInterface(created, reinterpret_cast<const uint8_t*>(iid), obj);
  // Drops the reference that came with creation, whether or not the query worked. After a
  // successful query the caller's reference keeps the object alive; after a failed one nothing
  // else here holds it.
  created->vtbl->release(created);
  if (r == kResultOk) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

// Positional, in the member order of IPluginFactoryVtbl.
constexpr IPluginFactoryVtbl kFactoryVtbl = {
    FactoryQueryInterface, FactoryAddRef,       FactoryRelease,        FactoryGetFactoryInfo,
    FactoryCountClasses,   FactoryGetClassInfo, FactoryCreateInstance,
};

// Each successful call hands out one reference that the caller must release. Once the count has
// dropped to 0, the next call builds a new factory.
IPluginFactory* HeddleGetPluginFactory() {
  if (FactoryObject* f = global_factory.load()) {
    f->ref_count.fetch_add(1);
    return reinterpret_cast<IPluginFactory*>(f);
  }
  auto* f = new (std::nothrow) FactoryObject{&kFactoryVtbl, {1}};
  if (!f) return nullptr;
  global_factory.store(f);
  return reinterpret_cast<IPluginFactory*>(f);
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) IPluginFactory* GetPluginFactory() {
  return HeddleGetPluginFactory();
}
// Returning false tells the host that loading failed.
__attribute__((visibility("default"))) bool ModuleEntry(void*) {
  return !heddle::ModuleLoadFailed();
}
// Nothing is freed here; the factory's life depends on its reference count alone.
__attribute__((visibility("default"))) bool ModuleExit() {
  return true;
}
}
