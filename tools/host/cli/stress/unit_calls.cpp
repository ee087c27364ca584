/*
 * Checks the plug-in's IUnitInfo answers, one randomly chosen group of calls per visit. UnitCalls
 * picks the group and hands the longer ones to helpers, sharing with them one text buffer and one
 * decision on whether to pass a null output. The helpers work out the expected result from the
 * arguments they drew, and look into a returned record only after kResultOk.
 */
#include <memory>

#include "cli/stress/answer_checks.h"
#include "cli/stress/caller.h"
#include "hostkit/memory_stream.h"

namespace cli::stress {

using vst3::kInvalidArgument;
using vst3::kNotImplemented;
using vst3::kResultFalse;
using vst3::kResultOk;

// The plug-in is expected to serve one root unit with one program list.
void Caller::UnitCalls(Instance& in) {
  vst3::IUnitInfo* u = in.plugin->UnitInfo();
  // A plug-in without this interface is passed over, not reported.
  if (!u) return;
  auto units = std::make_unique<char16_t[]>(kTextUnits);
  const bool null_out = dice_.Chance(0.05);
  switch (dice_.Below(8)) {
    case 0:
      Begin("IUnitInfo.getUnitCount/getSelectedUnit");
      Expect(u->vtbl->getUnitCount(u) == 1 && u->vtbl->getSelectedUnit(u) == 0,
             "not the one root unit");
      break;
    case 1:
      UnitInfoCall(u, null_out);
      break;
    case 2:
      ProgramListInfoCall(u, null_out);
      break;
    case 3:
      ProgramNameCall(u, null_out, {units.get(), kTextUnits});
      break;
    case 4:
      ProgramExtrasCall(u, {units.get(), kTextUnits});
      break;
    case 5: {
      const int32_t unit = dice_.Index(1);
      Begin("IUnitInfo.selectUnit(" + std::to_string(unit) + ")");
      ExpectResult(u->vtbl->selectUnit(u, unit), {unit == 0 ? kResultOk : kInvalidArgument});
      break;
    }
    case 6: {
      Begin("IUnitInfo.setUnitProgramData");
      // The stream carries a blob from the state pool, yet the answer must still be
      // kNotImplemented.
      hostkit::MemoryStream s(pool_.Any(dice_));
      ExpectResult(u->vtbl->setUnitProgramData(u, 0, 0, s.Iface()), {kNotImplemented});
      break;
    }
    default:
      Begin("IUnitInfo.getProgramListCount");
      Expect(u->vtbl->getProgramListCount(u) == 1, "not one program list");
      break;
  }
}

void Caller::UnitInfoCall(vst3::IUnitInfo* u, bool null_out) {
  const int32_t index = dice_.Index(1);
  Begin("IUnitInfo.getUnitInfo(" + std::to_string(index) + ")");
  auto info = std::make_unique<vst3::UnitInfo>();
  const auto r = u->vtbl->getUnitInfo(u, index, null_out ? nullptr : info.get());
  // A wrong index and a null output get the same answer, so either one alone is enough to expect
  // kInvalidArgument.
  ExpectResult(r, {index != 0 || null_out ? kInvalidArgument : kResultOk});
  if (r == kResultOk) Expect(Terminated(info->name), "unterminated name");
}

void Caller::ProgramListInfoCall(vst3::IUnitInfo* u, bool null_out) {
  // The index is drawn from the plug-in's own count, but the check below accepts only list 0.
  const int32_t index = dice_.Index(u->vtbl->getProgramListCount(u));
  Begin("IUnitInfo.getProgramListInfo(" + std::to_string(index) + ")");
  auto info = std::make_unique<vst3::ProgramListInfo>();
  const auto r = u->vtbl->getProgramListInfo(u, index, null_out ? nullptr : info.get());
  ExpectResult(r, {index != 0 || null_out ? kInvalidArgument : kResultOk});
  if (r == kResultOk)
    Expect(Terminated(info->name) && info->programCount > 0, "inconsistent list record");
}

void Caller::ProgramNameCall(vst3::IUnitInfo* u, bool null_out, std::span<char16_t> units) {
  // The list's real id and program count are fetched first, because the expected result depends on
  // them. The record starts zeroed, so its fields are defined before the call.
  vst3::ProgramListInfo list{};
  u->vtbl->getProgramListInfo(u, 0, &list);
  const int32_t list_id = dice_.Chance(0.8) ? list.id : dice_.Index(3);
  const int32_t program = dice_.Index(list.programCount);
  Begin("IUnitInfo.getProgramName(" + std::to_string(list_id) + ", " + std::to_string(program) +
        ")");
  const auto r = u->vtbl->getProgramName(u, list_id, program, null_out ? nullptr : units.data());
  // Validity is judged from the values themselves, since the random id may happen to equal the
  // real one. With 5 programs, 0 to 4 are valid and 5 is not.
  const bool valid = list_id == list.id && program >= 0 && program < list.programCount;
  // Null is tested first and wins even when the ids are wrong too. Unlike the two record calls
  // above, a wrong list or program here means kResultFalse, not kInvalidArgument.
  ExpectResult(r, {null_out ? kInvalidArgument : valid ? kResultOk : kResultFalse});
  if (r == kResultOk) Expect(Terminated(units), "unterminated name");
}

// The calls the plug-in answers with no program data, pitch names or bus-to-unit mapping.
void Caller::ProgramExtrasCall(vst3::IUnitInfo* u, std::span<char16_t> units) {
  // One label covers all four calls, so a failure in any of them appears under the same name.
  Begin("IUnitInfo.getProgramInfo/hasProgramPitchNames/getProgramPitchName/getUnitByBus");
  int32_t unit = 0;
  ExpectResult(u->vtbl->getProgramInfo(u, 0, 0, "name", units.data()), {kResultFalse});
  ExpectResult(u->vtbl->hasProgramPitchNames(u, 0, dice_.Index(2)), {kResultFalse});
  ExpectResult(u->vtbl->getProgramPitchName(u, 0, 0, int16_t(dice_.Bits()), units.data()),
               {kResultFalse});
  // A real address is passed for the unit, so the refusal has to come from the missing mapping and
  // not from a null output.
  ExpectResult(u->vtbl->getUnitByBus(u, 0, 0, 0, 0, &unit), {kResultFalse});
}

}  // namespace cli::stress
