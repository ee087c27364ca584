// Raw access to the bundle's exports for tests that check the C interface itself.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "formats/vst3/abi.h"
#include "hostkit/module.h"
#include "hostkit/test_bundle.h"

namespace e2e {

// The bundle's library, opened once for the whole test program.
inline void* Library() {
  static void* handle = [] {
    auto bundle = hostkit::FindTestBundle();
    return bundle ? dlopen(hostkit::BundleLibrary(*bundle).c_str(), RTLD_NOW | RTLD_LOCAL)
                  : nullptr;
  }();
  return handle;
}

template <typename F>
F Exported(const char* name) {
  return reinterpret_cast<F>(dlsym(Library(), name));
}

inline vst3::IPluginFactory* Factory() {
  auto get = Exported<vst3::GetPluginFactoryProc>("GetPluginFactory");
  return get ? get() : nullptr;
}

inline const char* Bytes(const vst3::IID& id) {
  return reinterpret_cast<const char*>(id.bytes);
}

// The class ID of the amplifier: md5("audio.quellmark.tarnel") with the name-based marks.
inline constexpr uint8_t kTarnelCid[16] = {0x83, 0x82, 0x2b, 0x8c, 0x51, 0xe6, 0x45, 0x1c,
                                           0xa3, 0x7f, 0x60, 0x86, 0xa6, 0x7e, 0x43, 0xeb};

template <typename I>
I* Query(vst3::FUnknown* obj, const vst3::IID& iid) {
  void* out = reinterpret_cast<void*>(1);
  if (obj->vtbl->queryInterface(obj, iid.bytes, &out) != vst3::kResultOk) {
    EXPECT_EQ(out, nullptr) << "a refused query must clear *obj";
    return nullptr;
  }
  return static_cast<I*>(out);
}

template <typename I>
uint32_t Release(I* obj) {
  return obj->vtbl->release(obj);
}

}  // namespace e2e
