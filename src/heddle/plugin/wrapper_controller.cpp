// Edit-controller, MIDI-mapping and factory-program entry points.
#include <algorithm>
#include <cmath>

#include "heddle/param/registry.h"
#include "heddle/plugin/controller_parameters.h"
#include "heddle/plugin/notifications.h"
#include "heddle/plugin/text.h"
#include "heddle/plugin/wrapper.h"
#include "heddle/programs/factory_programs.h"

using namespace vst3;

namespace heddle {

namespace {

param::Parameter* find(componentImpl& c, uint32_t id) {
  param::Registry* r = c.processor->GetParameters();
  return r ? r->Find(id) : nullptr;
}

}  // namespace

Error setParamNormalized(componentImpl& c, uint32_t id, double v) {
  if (c.programs && id == c.programs->list().ParameterID)
    return c.programs->selectFromController(v);
  param::Parameter* p = find(c, id);
  if (!p) return Error::ofKind(ErrorKind::InvalidArgument);
  if (!std::isfinite(v)) return {};
  v = std::clamp(v, 0.0, 1.0);
  p->SetNormalized(v);
  if (auto* cp = dynamic_cast<ControllerParameterProcessor*>(c.processor.get()))
    cp->ControllerParameterChanged(id, v);
  return {};
}

int32_t bridgeEditControllerGetParameterCount(Handle h) {
  return withComponent("bridgeEditControllerGetParameterCount", h, 0, 0, [&](componentImpl& c) {
    c.observe("IEditController.getParameterCount");
    param::Registry* r = c.processor->GetParameters();
    return r ? r->Count() : 0;
  });
}

tresult bridgeEditControllerGetParameterInfo(Handle h, int32_t index, ParameterInfo* info) {
  return withComponent("bridgeEditControllerGetParameterInfo", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IEditController.getParameterInfo", index);
                         param::Registry* r = c.processor->GetParameters();
                         auto p = r ? r->GetByIndex(index) : nullptr;
                         if (!p || !info) return kResultFalse;
                         info->id = p->ID;
                         putUTF16(info->title, p->Name);
                         putUTF16(info->shortTitle, p->ShortName);
                         putUTF16(info->units, p->Unit);
                         info->stepCount = p->StepCount;
                         info->defaultNormalizedValue = p->DefaultValue;
                         info->unitId = p->UnitID;
                         info->flags = static_cast<int32_t>(p->Flags);
                         return kResultOk;
                       });
}

tresult bridgeEditControllerGetParamStringByValue(Handle h, uint32_t id, double value,
                                                  char16_t* string) {
  return withComponent("bridgeEditControllerGetParamStringByValue", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IEditController.getParamStringByValue", id, 0, 0, value);
                         param::Parameter* p = find(c, id);
                         if (!p) return kResultFalse;
                         if (string) putUTF16(string, p->FormatValue(value));
                         return kResultOk;
                       });
}

tresult bridgeEditControllerGetParamValueByString(Handle h, uint32_t id, char16_t* string,
                                                  double* value) {
  return withComponent("bridgeEditControllerGetParamValueByString", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IEditController.getParamValueByString", id);
                         param::Parameter* p = find(c, id);
                         if (!p) return kResultFalse;
                         auto parsed = p->ParseValue(takeUTF16(string));
                         if (!parsed || !value) return kResultFalse;
                         *value = parsed.value();
                         return kResultOk;
                       });
}

double bridgeEditControllerNormalizedParamToPlain(Handle h, uint32_t id, double v) {
  return withComponent("bridgeEditControllerNormalizedParamToPlain", h, v, 0.0,
                       [&](componentImpl& c) {
                         c.observe("IEditController.normalizedParamToPlain", id, 0, 0, v);
                         param::Parameter* p = find(c, id);
                         return p ? p->Denormalize(v) : v;
                       });
}

double bridgeEditControllerPlainParamToNormalized(Handle h, uint32_t id, double v) {
  return withComponent("bridgeEditControllerPlainParamToNormalized", h, v, 0.0,
                       [&](componentImpl& c) {
                         c.observe("IEditController.plainParamToNormalized", id, 0, 0, v);
                         param::Parameter* p = find(c, id);
                         return p ? p->Normalize(v) : v;
                       });
}

double bridgeEditControllerGetParamNormalized(Handle h, uint32_t id) {
  return withComponent("bridgeEditControllerGetParamNormalized", h, 0.0, 0.0,
                       [&](componentImpl& c) {
                         param::Parameter* p = find(c, id);
                         double v = p ? p->GetNormalized() : 0.0;
                         c.observe("IEditController.getParamNormalized", id, 0, 0, v);
                         return v;
                       });
}

tresult bridgeEditControllerSetParamNormalized(Handle h, uint32_t id, double v) {
  return withComponent("bridgeEditControllerSetParamNormalized", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         c.observe("IEditController.setParamNormalized", id, 0, 0, v);
                         return resultOf(setParamNormalized(c, id, v));
                       });
}

tresult bridgeEditControllerSetComponentHandler(Handle h, IComponentHandler* handler) {
  return contain("bridgeEditControllerSetComponentHandler", kResultFalse, [&] {
    componentWrapper* w = getComponent(h);
    if (!w) return kResultFalse;
    w->component->observe("IEditController.setComponentHandler", handler ? 1 : 0);
    setComponentHandler(*w, handler);
    return kResultOk;
  });
}

int32_t bridgeHasMIDIControllerMapping(Handle h) {
  return withComponent("bridgeHasMIDIControllerMapping", h, 0, 0, [&](componentImpl& c) {
    return dynamic_cast<MIDIControllerMapper*>(c.processor.get()) ? 1 : 0;
  });
}

tresult bridgeGetMIDIControllerAssignment(Handle h, int32_t busIndex, int16_t channel,
                                          int16_t controller, uint32_t* id) {
  return withComponent(
      "bridgeGetMIDIControllerAssignment", h, kResultFalse, kResultFalse, [&](componentImpl& c) {
        auto* mapper = dynamic_cast<MIDIControllerMapper*>(c.processor.get());
        if (!id || !mapper || !c.busConfig) return kResultFalse;
        if (busIndex < 0 || busIndex >= c.busConfig->GetBusCount(bus::kEvent, bus::kInput) ||
            static_cast<uint16_t>(channel) >= 16 || static_cast<uint16_t>(controller) >= 130)
          return kResultFalse;
        uint32_t found = 0;
        if (!mapper->MIDIControllerAssignment(busIndex, channel, controller, &found) ||
            found == 0xFFFFFFFFu || !find(c, found))
          return kResultFalse;
        *id = found;
        return kResultOk;
      });
}

int32_t bridgeFactoryProgramListCount(Handle h) {
  return withComponent("bridgeFactoryProgramListCount", h, 0, 0,
                       [&](componentImpl& c) { return c.programs ? 1 : 0; });
}

tresult bridgeFactoryProgramListInfo(Handle h, int32_t index, ProgramListInfo* info) {
  return withComponent("bridgeFactoryProgramListInfo", h, kResultFalse, kResultFalse,
                       [&](componentImpl& c) {
                         if (!c.programs || index != 0 || !info) return kResultFalse;
                         const programs::FactoryProgramList& list = c.programs->list();
                         *info = {};
                         info->id = list.ID;
                         info->programCount = static_cast<int32_t>(list.Names.size());
                         putUTF16(info->name, list.Name);
                         return kResultOk;
                       });
}

tresult bridgeFactoryProgramName(Handle h, int32_t listId, int32_t index, char16_t* name) {
  return withComponent(
      "bridgeFactoryProgramName", h, kResultFalse, kResultFalse, [&](componentImpl& c) {
        if (!c.programs || !name) return kResultFalse;
        const programs::FactoryProgramList& list = c.programs->list();
        if (listId != list.ID || index < 0 || static_cast<size_t>(index) >= list.Names.size())
          return kResultFalse;
        putUTF16(name, list.Names[index]);
        return kResultOk;
      });
}

}  // namespace heddle
