// The unit-info facet: one root unit whose program list is the factory programs.
#include <cstring>

#include "bridge/component_object.h"
#include "heddle/plugin/bridge_api.h"
#include "heddle/plugin/text.h"

using namespace vst3;

namespace bridge {

namespace {

// Valid because the host's pointer is the address of the facet, whose table pointer comes first.
UnitInfoFacet* Unit(IUnitInfo* u) {
  return reinterpret_cast<UnitInfoFacet*>(u);
}
// InitProgramInfo is given the ComponentObject as a plain FUnknown; its first member is an
// IComponent table, so the pointer can be read as one.
IComponent* OwnerOf(IUnitInfo* u) {
  return reinterpret_cast<IComponent*>(Unit(u)->owner);
}

// Identity and lifetime belong to the owner: these three calls go through its table, so a
// reference taken here keeps the whole component alive.
tresult ProgramsQuery(IUnitInfo* u, const uint8_t* iid, void** obj) {
  IComponent* o = OwnerOf(u);
  return o->vtbl->queryInterface(o, iid, obj);
}
uint32_t ProgramsAddRef(IUnitInfo* u) {
  IComponent* o = OwnerOf(u);
  return o->vtbl->addRef(o);
}
uint32_t ProgramsRelease(IUnitInfo* u) {
  IComponent* o = OwnerOf(u);
  return o->vtbl->release(o);
}

int32_t ProgramsUnitCount(IUnitInfo*) {
  return 1;
}

// The single unit takes its name and list ID from program list 0. Without that list there is
// nothing to describe, and info is left unwritten.
tresult ProgramsUnitInfo(IUnitInfo* u, int32_t index, UnitInfo* info) {
  if (index != 0 || !info) return kInvalidArgument;
  ProgramListInfo list;
  if (heddle::BridgeFactoryProgramListInfo(Unit(u)->handle, 0, &list) != kResultOk)
    return kResultFalse;
  // Clears the whole struct first, so that no field goes out with stale bytes.
  std::memset(info, 0, sizeof *info);
  info->id = kRootUnitId;
  info->parentUnitId = kNoParentUnitId;
  std::memcpy(info->name, list.name, sizeof info->name);
  info->programListId = list.id;
  return kResultOk;
}

int32_t ProgramsListCount(IUnitInfo* u) {
  return heddle::BridgeFactoryProgramListCount(Unit(u)->handle);
}

tresult ProgramsListInfo(IUnitInfo* u, int32_t index, ProgramListInfo* info) {
  // Only index 0 exists, matching the one list the root unit refers to.
  if (index != 0 || !info) return kInvalidArgument;
  return heddle::BridgeFactoryProgramListInfo(Unit(u)->handle, index, info);
}

tresult ProgramsName(IUnitInfo* u, int32_t list_id, int32_t program, char16* name) {
  if (!name) return kInvalidArgument;
  return heddle::BridgeFactoryProgramName(Unit(u)->handle, list_id, program, name);
}

tresult ProgramsAttribute(IUnitInfo*, int32_t, int32_t, const char*, char16*) {
  return kResultFalse;
}
tresult ProgramsHasPitchNames(IUnitInfo*, int32_t, int32_t) {
  return kResultFalse;
}
tresult ProgramsPitchName(IUnitInfo*, int32_t, int32_t, int16_t, char16*) {
  return kResultFalse;
}
int32_t ProgramsSelectedUnit(IUnitInfo*) {
  return kRootUnitId;
}
// With one unit there is no selection to store: the root is accepted and any other ID refused.
tresult ProgramsSelectUnit(IUnitInfo*, int32_t id) {
  return id == kRootUnitId ? kResultOk : kInvalidArgument;
}
tresult ProgramsUnitByBus(IUnitInfo*, int32_t, int32_t, int32_t, int32_t, int32_t*) {
  return kResultFalse;
}
tresult ProgramsSetData(IUnitInfo*, int32_t, int32_t, IBStream*) {
  return kNotImplemented;
}

// Positional, in the member order of IUnitInfoVtbl.
constexpr IUnitInfoVtbl kUnitInfoVtbl = {
    ProgramsQuery,      ProgramsAddRef,        ProgramsRelease,   ProgramsUnitCount,
    ProgramsUnitInfo,   ProgramsListCount,     ProgramsListInfo,  ProgramsName,
    ProgramsAttribute,  ProgramsHasPitchNames, ProgramsPitchName, ProgramsSelectedUnit,
    ProgramsSelectUnit, ProgramsUnitByBus,     ProgramsSetData,
};

}  // namespace

// Takes no reference on the owner, because the facet is part of it and a counted link back would
// keep the object from ever reaching 0.
void InitProgramInfo(UnitInfoFacet* u, FUnknown* owner, uint64_t handle) {
  u->vtbl = &kUnitInfoVtbl;
  u->owner = owner;
  u->handle = handle;
}

}  // namespace bridge
