// The IUnitInfo facet, offered only with factory programs: one root unit whose program list
// is the factory programs.
#include <cstring>

#include "formats/vst3/component.h"
#include "formats/vst3/text.h"
#include "heddle/core/contain.h"
#include "heddle/programs/factory_programs.h"

namespace vst3::wrapper {

using heddle::Contain;

namespace {

using UnitInfoFacet = Facet<IUnitInfo, Component>;

// Null when the plug-in instance has no factory programs; callers check for that.
const heddle::programs::FactoryPrograms* Programs(IUnitInfo* self) {
  return Owner(self).GetInstance().Programs();
}

int32_t GetUnitCount(IUnitInfo*) {
  return 1;
}

// The one program list's record, for the unit and the list queries alike.
tresult ListInfo(IUnitInfo* self, ProgramListInfo& info) {
  // Looking up the programs and converting the name run inside Contain, so an exception becomes
  // kResultFalse. GetUnitInfo relies on this and has no containment of its own.
  return Contain("IUnitInfo.getProgramListInfo", kResultFalse, [&] {
    const heddle::programs::FactoryPrograms* programs = Programs(self);
    // Leaves before info is touched, so the caller's record keeps its contents when there are no
    // programs.
    if (!programs) return kResultFalse;
    const heddle::programs::FactoryProgramList& list = programs->List();
    // Zeroing first matters for the name: PutString128 leaves the units after the terminator
    // alone.
    info = {};
    info.id = list.id;
    info.programCount = static_cast<int32_t>(list.names.size());
    PutString128(info.name, list.name);
    return kResultOk;
  });
}

tresult GetUnitInfo(IUnitInfo* self, int32_t index, UnitInfo* info) {
  if (index != 0 || !info) return kInvalidArgument;
  // Filled locally, so the host's record is written only once the list is known to exist.
  ProgramListInfo list;
  if (ListInfo(self, list) != kResultOk) return kResultFalse;
  std::memset(info, 0, sizeof *info);
  info->id = kRootUnitId;
  info->parentUnitId = kNoParentUnitId;
  // The unit has no name of its own and shows the program list's. It is already UTF-16, so the
  // whole field is copied as it stands.
  std::memcpy(info->name, list.name, sizeof info->name);
  // Ties the unit to its list: the host passes this ID back to GetProgramName.
  info->programListId = list.id;
  return kResultOk;
}

int32_t GetProgramListCount(IUnitInfo* self) {
  // Agrees with ListInfo: the count is 1 exactly when there are programs, and a fault counts as 0.
  return Contain("IUnitInfo.getProgramListCount", 0, [&] { return Programs(self) ? 1 : 0; });
}

tresult GetProgramListInfo(IUnitInfo* self, int32_t index, ProgramListInfo* info) {
  // The null check has to come before the dereference, since ListInfo takes a reference.
  if (index != 0 || !info) return kInvalidArgument;
  return ListInfo(self, *info);
}

tresult GetProgramName(IUnitInfo* self, int32_t list_id, int32_t program, char16* name) {
  if (!name) return kInvalidArgument;
  return Contain("IUnitInfo.getProgramName", kResultFalse, [&] {
    const heddle::programs::FactoryPrograms* programs = Programs(self);
    if (!programs) return kResultFalse;
    const heddle::programs::FactoryProgramList& list = programs->List();
    // The sign is tested before the cast, which would turn -1 into a huge index. With three names,
    // programs 0 to 2 pass while 3 and -1 give kResultFalse.
    if (list_id != list.id || program < 0 || static_cast<size_t>(program) >= list.names.size())
      return kResultFalse;
    PutString128(name, list.names[program]);
    return kResultOk;
  });
}

// This and the pitch-name queries below answer that there is nothing to report, leaving the output
// buffers untouched.
tresult GetProgramInfo(IUnitInfo*, int32_t, int32_t, const char*, char16*) {
  return kResultFalse;
}
tresult HasProgramPitchNames(IUnitInfo*, int32_t, int32_t) {
  return kResultFalse;
}
tresult GetProgramPitchName(IUnitInfo*, int32_t, int32_t, int16_t, char16*) {
  return kResultFalse;
}
int32_t GetSelectedUnit(IUnitInfo*) {
  return kRootUnitId;
}
// The root is the only unit, so selecting it succeeds without storing anything.
tresult SelectUnit(IUnitInfo*, int32_t id) {
  return id == kRootUnitId ? kResultOk : kInvalidArgument;
}
tresult GetUnitByBus(IUnitInfo*, int32_t, int32_t, int32_t, int32_t, int32_t*) {
  return kResultFalse;
}
tresult SetUnitProgramData(IUnitInfo*, int32_t, int32_t, IBStream*) {
  return kNotImplemented;
}

}  // namespace

// Entries are matched to slots by position, so their order must follow IUnitInfoVtbl.
const IUnitInfoVtbl kUnitInfoVtbl = {
    UnitInfoFacet::QueryInterface,
    UnitInfoFacet::AddRef,
    UnitInfoFacet::Release,
    GetUnitCount,
    GetUnitInfo,
    GetProgramListCount,
    GetProgramListInfo,
    GetProgramName,
    GetProgramInfo,
    HasProgramPitchNames,
    GetProgramPitchName,
    GetSelectedUnit,
    SelectUnit,
    GetUnitByBus,
    SetUnitProgramData,
};

}  // namespace vst3::wrapper
