// One plug-in instance as the host sees it: one object, five interface facets.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/abi.h"

namespace bridge {

struct ComponentObject;

template <typename Vtbl>
struct Facet {
  const Vtbl* vtbl;
  ComponentObject* owner;
};

struct UnitInfoFacet {
  const vst3::IUnitInfoVtbl* vtbl;
  vst3::FUnknown* owner;
  uint64_t handle;
};

struct ComponentObject {
  const vst3::IComponentVtbl* vtbl;
  Facet<vst3::IAudioProcessorVtbl> audio;
  Facet<vst3::IEditControllerVtbl> controller;
  Facet<vst3::IMidiMappingVtbl> midi_mapping;
  UnitInfoFacet unit_info;
  std::atomic<int32_t> ref_count;
  uint64_t handle;
};

// Sets up the unit-info facet of an owning object.
void InitProgramInfo(UnitInfoFacet* unit, vst3::FUnknown* owner, uint64_t handle);

// Builds the view for the edit-controller facet (null when the instance has none).
vst3::IPlugView* CreatePlugView(vst3::IEditController* controller, uint64_t handle);

}  // namespace bridge
