// What the host kit's tests share: the probe bundles built beside them, failure texts, and
// checks of what a host object answers through its table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/host_error.h"
#include "hostkit/module.h"
#include "hostkit/ref_count.h"

namespace hostkit {

// Probe, ProbeLeakyFactory, ProbeRefusingEntry, ProbeLeakyHandler.
inline std::filesystem::path ProbeBundle(const std::string& name) {
  return std::filesystem::path(PROBE_BUNDLES) / (name + ".vst3");
}

inline std::shared_ptr<Module> OpenProbe(const std::string& name) {
  return Module::Open(ProbeBundle(name));
}

// The text of the HostError that `f` throws.
inline std::string FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const HostError& e) {
    return e.what();
  }
  return "(no failure)";
}

// Every served ID answers `object` itself with one more reference; `refused` answers null.
// The references taken are given back.
template <typename Interface>
void ExpectServes(Interface* object, std::initializer_list<const vst3::IID*> served,
                  const vst3::IID& refused, const RefCount& refs) {
  const uint32_t before = refs.count();
  for (const vst3::IID* iid : served) {
    void* obj = nullptr;
    EXPECT_EQ(object->vtbl->queryInterface(object, iid->bytes, &obj), vst3::kResultOk);
    EXPECT_EQ(obj, object);
  }
  EXPECT_EQ(refs.count(), before + served.size());
  void* obj = object;
  EXPECT_EQ(object->vtbl->queryInterface(object, refused.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  for (size_t i = 0; i < served.size(); ++i) object->vtbl->release(object);
  EXPECT_EQ(refs.count(), before);
}

using Points = std::vector<std::pair<int32_t, double>>;

// The points of a queue, read back through its table as the plug-in reads them.
inline Points PointsOf(vst3::IParamValueQueue* q) {
  Points out;
  for (int32_t i = 0; i < q->vtbl->getPointCount(q); ++i) {
    int32_t offset = -1;
    double value = -1;
    EXPECT_EQ(q->vtbl->getPoint(q, i, &offset, &value), vst3::kResultOk);
    out.emplace_back(offset, value);
  }
  return out;
}

}  // namespace hostkit
