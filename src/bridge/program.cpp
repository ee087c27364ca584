// The unit-info facet: one root unit whose program list is the factory programs.
#include <cstring>

#include "bridge/component_object.h"
#include "heddle/plugin/bridge_api.h"
#include "heddle/plugin/text.h"

using namespace vst3;

namespace bridge {

namespace {

UnitInfoFacet* unit(IUnitInfo* u) {
  return reinterpret_cast<UnitInfoFacet*>(u);
}
IComponent* ownerOf(IUnitInfo* u) {
  return reinterpret_cast<IComponent*>(unit(u)->owner);
}

tresult programs_query(IUnitInfo* u, const uint8_t* iid, void** obj) {
  IComponent* o = ownerOf(u);
  return o->vtbl->queryInterface(o, iid, obj);
}
uint32_t programs_add_ref(IUnitInfo* u) {
  IComponent* o = ownerOf(u);
  return o->vtbl->addRef(o);
}
uint32_t programs_release(IUnitInfo* u) {
  IComponent* o = ownerOf(u);
  return o->vtbl->release(o);
}

int32_t programs_unit_count(IUnitInfo*) {
  return 1;
}

tresult programs_unit_info(IUnitInfo* u, int32_t index, UnitInfo* info) {
  if (index != 0 || !info) return kInvalidArgument;
  ProgramListInfo list;
  if (heddle::bridgeFactoryProgramListInfo(unit(u)->handle, 0, &list) != kResultOk)
    return kResultFalse;
  std::memset(info, 0, sizeof *info);
  info->id = kRootUnitId;
  info->parentUnitId = kNoParentUnitId;
  std::memcpy(info->name, list.name, sizeof info->name);
  info->programListId = list.id;
  return kResultOk;
}

int32_t programs_list_count(IUnitInfo* u) {
  return heddle::bridgeFactoryProgramListCount(unit(u)->handle);
}

tresult programs_list_info(IUnitInfo* u, int32_t index, ProgramListInfo* info) {
  if (index != 0 || !info) return kInvalidArgument;
  return heddle::bridgeFactoryProgramListInfo(unit(u)->handle, index, info);
}

tresult programs_name(IUnitInfo* u, int32_t listId, int32_t program, char16* name) {
  if (!name) return kInvalidArgument;
  return heddle::bridgeFactoryProgramName(unit(u)->handle, listId, program, name);
}

tresult programs_attribute(IUnitInfo*, int32_t, int32_t, const char*, char16*) {
  return kResultFalse;
}
tresult programs_has_pitch_names(IUnitInfo*, int32_t, int32_t) {
  return kResultFalse;
}
tresult programs_pitch_name(IUnitInfo*, int32_t, int32_t, int16_t, char16*) {
  return kResultFalse;
}
int32_t programs_selected_unit(IUnitInfo*) {
  return kRootUnitId;
}
tresult programs_select_unit(IUnitInfo*, int32_t id) {
  return id == kRootUnitId ? kResultOk : kInvalidArgument;
}
tresult programs_unit_by_bus(IUnitInfo*, int32_t, int32_t, int32_t, int32_t, int32_t*) {
  return kResultFalse;
}
tresult programs_set_data(IUnitInfo*, int32_t, int32_t, IBStream*) {
  return kNotImplemented;
}

constexpr IUnitInfoVtbl unitInfoVtbl = {
    programs_query,       programs_add_ref,         programs_release,    programs_unit_count,
    programs_unit_info,   programs_list_count,      programs_list_info,  programs_name,
    programs_attribute,   programs_has_pitch_names, programs_pitch_name, programs_selected_unit,
    programs_select_unit, programs_unit_by_bus,     programs_set_data,
};

}  // namespace

void initProgramInfo(UnitInfoFacet* u, FUnknown* owner, uint64_t handle) {
  u->vtbl = &unitInfoVtbl;
  u->owner = owner;
  u->handle = handle;
}

}  // namespace bridge
