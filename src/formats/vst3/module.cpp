// The module's three exports and the process-wide factory object.
#include <atomic>
#include <cstring>
#include <new>

#include "formats/vst3/abi_layout.h"
#include "formats/vst3/component.h"
#include "formats/vst3/text.h"
#include "heddle/core/contain.h"
#include "heddle/plugin/factory.h"
#include "heddle/plugin/module_state.h"

namespace vst3::wrapper {

using heddle::Contain;

namespace {

struct FactoryObject {
  const IPluginFactoryVtbl* vtbl;
  std::atomic<uint32_t> ref_count;
};

std::atomic<FactoryObject*> global_factory{nullptr};

FactoryObject* Self(IPluginFactory* f) {
  return reinterpret_cast<FactoryObject*>(f);
}

// Only the first generation is offered.
tresult QueryInterface(IPluginFactory* f, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginFactory_iid)) {
    Self(f)->ref_count.fetch_add(1);
    *obj = f;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t AddRef(IPluginFactory* f) {
  return Self(f)->ref_count.fetch_add(1) + 1;
}

uint32_t Release(IPluginFactory* f) {
  FactoryObject* o = Self(f);
  const uint32_t left = o->ref_count.fetch_sub(1) - 1;
  if (left == 0) {
    FactoryObject* expected = o;
    global_factory.compare_exchange_strong(expected, nullptr);
    delete o;
  }
  return left;
}

tresult GetFactoryInfo(IPluginFactory*, PFactoryInfo* info) {
  if (!info) return kInvalidArgument;
  Contain("bridgeGetFactoryInfo", [&] {
    const heddle::FactoryInfo& factory = heddle::GlobalFactoryInfo();
    CopyStringToChar8(info->vendor, sizeof info->vendor, factory.vendor);
    CopyStringToChar8(info->url, sizeof info->url, factory.url);
    CopyStringToChar8(info->email, sizeof info->email, factory.email);
    info->flags = kFactoryUnicode;
  });
  return kResultOk;
}

int32_t CountClasses(IPluginFactory*) {
  return Contain("bridgeCountClasses", 0, [] {
    const auto* classes = heddle::FactoryClasses();
    return classes ? static_cast<int32_t>(classes->size()) : 0;
  });
}

tresult GetClassInfo(IPluginFactory*, int32_t index, PClassInfo* info) {
  if (!info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  return Contain("bridgeGetClassInfo", kResultFalse, [&] {
    const auto* classes = heddle::FactoryClasses();
    if (!classes || index < 0 || static_cast<size_t>(index) >= classes->size()) return kResultFalse;
    const heddle::FactoryClass& c = (*classes)[index];
    std::memcpy(info->cid, c.cid.data(), sizeof info->cid);
    info->cardinality = kManyInstances;
    CopyStringToChar8(info->category, sizeof info->category, "Audio Module Class");
    CopyStringToChar8(info->name, sizeof info->name, c.name);
    return kResultOk;
  });
}

// The caller gets the only reference; a refused interface destroys the new object again.
tresult CreateInstance(IPluginFactory*, const char* cid, const char* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid) return kInvalidArgument;
  IComponent* created = Contain("bridgeCreateInstance", static_cast<IComponent*>(nullptr),
                                [&] { return Component::Create(cid); });
  if (!created) return kNoInterface;
  const tresult r =
      created->vtbl->queryInterface(created, reinterpret_cast<const uint8_t*>(iid), obj);
  created->vtbl->release(created);
  if (r == kResultOk) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

constexpr IPluginFactoryVtbl kFactoryVtbl = {
    QueryInterface, AddRef, Release, GetFactoryInfo, CountClasses, GetClassInfo, CreateInstance,
};

IPluginFactory* Factory() {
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

}  // namespace vst3::wrapper

extern "C" {
__attribute__((visibility("default"))) vst3::IPluginFactory* GetPluginFactory() {
  return vst3::wrapper::Factory();
}
__attribute__((visibility("default"))) bool ModuleEntry(void*) {
  return !heddle::ModuleLoadFailed();
}
__attribute__((visibility("default"))) bool ModuleExit() {
  return true;
}
}
