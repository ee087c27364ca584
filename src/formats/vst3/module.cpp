// The module's three exports and the process-wide factory object.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "formats/vst3/abi_layout.h"
#include "formats/vst3/component.h"
#include "formats/vst3/plugin_class.h"
#include "formats/vst3/text.h"
#include "heddle/core/contain.h"
#include "heddle/core/utf.h"

namespace vst3::wrapper {

using heddle::Contain;

namespace {

// Every generation is served by one table, since each begins with the one before it.
struct FactoryObject {
  const IPluginFactory3Vtbl* vtbl;
  std::atomic<uint32_t> ref_count;
};

// The interface generation these declarations follow.
constexpr std::string_view kSdkVersion = "VST 3.7.14";

// Hosts that scan or load from several threads get and release the factory at once: the
// mutex orders the creation, the first reference taken from the global pointer and the last
// release, so no caller takes a reference to a factory being freed or makes a second one.
std::mutex factory_mutex;
FactoryObject* global_factory = nullptr;

FactoryObject* Self(IPluginFactory3* f) {
  return reinterpret_cast<FactoryObject*>(f);
}

tresult QueryInterface(IPluginFactory3* f, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginFactory_iid) ||
      sameIID(iid, IPluginFactory2_iid) || sameIID(iid, IPluginFactory3_iid)) {
    Self(f)->ref_count.fetch_add(1);
    *obj = f;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t AddRef(IPluginFactory3* f) {
  return Self(f)->ref_count.fetch_add(1) + 1;
}

// Only the release that may be the last takes the mutex; the others hold a reference that
// keeps the count above zero.
uint32_t Release(IPluginFactory3* f) {
  FactoryObject* o = Self(f);
  uint32_t count = o->ref_count.load();
  while (count > 1)
    if (o->ref_count.compare_exchange_weak(count, count - 1)) return count - 1;
  std::unique_lock lock(factory_mutex);
  const uint32_t left = o->ref_count.fetch_sub(1) - 1;
  if (left != 0) return left;
  if (global_factory == o) global_factory = nullptr;
  lock.unlock();
  delete o;
  return 0;
}

tresult GetFactoryInfo(IPluginFactory3*, PFactoryInfo* info) {
  if (!info) return kInvalidArgument;
  Contain("IPluginFactory.getFactoryInfo", [&] {
    const heddle::Description& d = Served().plugin.description;
    CopyStringToChar8(info->vendor, sizeof info->vendor, d.vendor);
    CopyStringToChar8(info->url, sizeof info->url, d.url);
    CopyStringToChar8(info->email, sizeof info->email, d.email);
    info->flags = kFactoryUnicode;
  });
  return kResultOk;
}

// A library serves one class.
int32_t CountClasses(IPluginFactory3*) {
  return 1;
}

// The class record of one generation, cleared first: kResultFalse, with the record all zero,
// for an index other than 0. `fill` writes the generation's own fields.
template <typename Record, typename Fill>
tresult ClassRecord(const char* entry_point, int32_t index, Record* info, Fill&& fill) {
  if (!info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  return Contain(entry_point, kResultFalse, [&] {
    if (index != 0) return kResultFalse;
    const ServedClass& c = Served();
    std::memcpy(info->cid, c.id.data(), sizeof info->cid);
    info->cardinality = kManyInstances;
    CopyStringToChar8(info->category, sizeof info->category, "Audio Module Class");
    fill(c.plugin.description, *info);
    return kResultOk;
  });
}

tresult GetClassInfo(IPluginFactory3*, int32_t index, PClassInfo* info) {
  return ClassRecord("IPluginFactory.getClassInfo", index, info,
                     [](const heddle::Description& d, PClassInfo& r) {
                       CopyStringToChar8(r.name, sizeof r.name, d.name);
                     });
}

tresult GetClassInfo2(IPluginFactory3*, int32_t index, PClassInfo2* info) {
  return ClassRecord("IPluginFactory2.getClassInfo2", index, info,
                     [](const heddle::Description& d, PClassInfo2& r) {
                       CopyStringToChar8(r.name, sizeof r.name, d.name);
                       CopyStringToChar8(r.subCategories, sizeof r.subCategories,
                                         d.vst3.subcategories);
                       CopyStringToChar8(r.vendor, sizeof r.vendor, d.vendor);
                       CopyStringToChar8(r.version, sizeof r.version, d.version);
                       CopyStringToChar8(r.sdkVersion, sizeof r.sdkVersion, kSdkVersion);
                     });
}

tresult GetClassInfoUnicode(IPluginFactory3*, int32_t index, PClassInfoW* info) {
  return ClassRecord("IPluginFactory3.getClassInfoUnicode", index, info,
                     [](const heddle::Description& d, PClassInfoW& r) {
                       heddle::utf::PutUtf16(std::span(r.name), d.name);
                       CopyStringToChar8(r.subCategories, sizeof r.subCategories,
                                         d.vst3.subcategories);
                       heddle::utf::PutUtf16(std::span(r.vendor), d.vendor);
                       heddle::utf::PutUtf16(std::span(r.version), d.version);
                       heddle::utf::PutUtf16(std::span(r.sdkVersion), kSdkVersion);
                     });
}

// Nothing of the host's context is needed, so none is kept.
tresult SetHostContext(IPluginFactory3*, FUnknown*) {
  return kResultOk;
}

// The caller gets the only reference; a refused interface destroys the new object again.
tresult CreateInstance(IPluginFactory3*, const char* cid, const char* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid) return kInvalidArgument;
  IComponent* created = Contain("IPluginFactory.createInstance", static_cast<IComponent*>(nullptr),
                                [&] { return Component::Create(cid); });
  if (!created) return kNoInterface;
  const tresult r =
      created->vtbl->queryInterface(created, reinterpret_cast<const uint8_t*>(iid), obj);
  created->vtbl->release(created);
  if (r == kResultOk) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

constexpr IPluginFactory3Vtbl kFactoryVtbl = {
    QueryInterface, AddRef,         Release,       GetFactoryInfo,      CountClasses,
    GetClassInfo,   CreateInstance, GetClassInfo2, GetClassInfoUnicode, SetHostContext,
};

IPluginFactory* Factory() {
  std::lock_guard lock(factory_mutex);
  if (global_factory) {
    global_factory->ref_count.fetch_add(1);
    return reinterpret_cast<IPluginFactory*>(global_factory);
  }
  global_factory = new (std::nothrow) FactoryObject{&kFactoryVtbl, {1}};
  return reinterpret_cast<IPluginFactory*>(global_factory);
}

}  // namespace

}  // namespace vst3::wrapper

extern "C" {
__attribute__((visibility("default"))) vst3::IPluginFactory* GetPluginFactory() {
  return vst3::wrapper::Factory();
}
// A library built around an incomplete description refuses to load, with one line saying why.
__attribute__((visibility("default"))) bool ModuleEntry(void*) {
  return heddle::Contain("ModuleEntry", false, [] {
    const heddle::Description& d = vst3::wrapper::Served().plugin.description;
    const std::string_view missing = vst3::wrapper::MissingField(d);
    if (missing.empty()) return true;
    std::fprintf(stderr, "%s: the plug-in's description lacks %s\n", std::string(d.name).c_str(),
                 std::string(missing).c_str());
    return false;
  });
}
__attribute__((visibility("default"))) bool ModuleExit() {
  return true;
}
}
