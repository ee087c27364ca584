// The module's three exports and the process-wide factory object.
#include <atomic>
#include <cstring>
#include <new>

#include "heddle/plugin/bridge_api.h"
#include "heddle/plugin/module_state.h"
#include "vst3/abi_layout.h"

using namespace vst3;

namespace {

struct FactoryObject {
  const IPluginFactoryVtbl* vtbl;
  std::atomic<uint32_t> refCount;
};

std::atomic<FactoryObject*> globalFactory{nullptr};

FactoryObject* self(IPluginFactory* f) {
  return reinterpret_cast<FactoryObject*>(f);
}

tresult factory_queryInterface(IPluginFactory* f, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginFactory_iid)) {
    self(f)->refCount.fetch_add(1);
    *obj = f;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t factory_addRef(IPluginFactory* f) {
  return self(f)->refCount.fetch_add(1) + 1;
}

uint32_t factory_release(IPluginFactory* f) {
  FactoryObject* o = self(f);
  uint32_t left = o->refCount.fetch_sub(1) - 1;
  if (left == 0) {
    FactoryObject* expected = o;
    globalFactory.compare_exchange_strong(expected, nullptr);
    delete o;
  }
  return left;
}

tresult factory_getFactoryInfo(IPluginFactory*, PFactoryInfo* info) {
  if (!info) return kInvalidArgument;
  heddle::bridgeGetFactoryInfo(info->vendor, info->url, info->email, &info->flags);
  return kResultOk;
}

int32_t factory_countClasses(IPluginFactory*) {
  return heddle::bridgeCountClasses();
}

tresult factory_getClassInfo(IPluginFactory*, int32_t index, PClassInfo* info) {
  if (!info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  return heddle::bridgeGetClassInfo(index, info->cid, &info->cardinality, info->category,
                                    info->name);
}

tresult factory_createInstance(IPluginFactory*, const char* cid, const char* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid) return kInvalidArgument;
  auto* created = static_cast<FUnknown*>(heddle::bridgeCreateInstance(cid));
  if (!created) return kNoInterface;
  tresult r = created->vtbl->queryInterface(created, reinterpret_cast<const uint8_t*>(iid), obj);
  created->vtbl->release(created);
  if (r == kResultOk) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

constexpr IPluginFactoryVtbl factoryVtbl = {
    factory_queryInterface, factory_addRef,       factory_release,        factory_getFactoryInfo,
    factory_countClasses,   factory_getClassInfo, factory_createInstance,
};

IPluginFactory* heddleGetPluginFactory() {
  if (FactoryObject* f = globalFactory.load()) {
    f->refCount.fetch_add(1);
    return reinterpret_cast<IPluginFactory*>(f);
  }
  auto* f = new (std::nothrow) FactoryObject{&factoryVtbl, {1}};
  if (!f) return nullptr;
  globalFactory.store(f);
  return reinterpret_cast<IPluginFactory*>(f);
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) IPluginFactory* GetPluginFactory() {
  return heddleGetPluginFactory();
}
__attribute__((visibility("default"))) bool ModuleEntry(void*) {
  return !heddle::moduleLoadFailed();
}
__attribute__((visibility("default"))) bool ModuleExit() {
  return true;
}
}
