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

// Looks a parameter up by id. A processor without a registry and an unknown id both give null, so
// callers need a single test.
param::Parameter* Find(ComponentImpl& c, uint32_t id) {
  param::Registry* r = c.processor->GetParameters();
  return r ? r->Find(id) : nullptr;
}

}  // namespace

// Applies a value set by the host's controller. For ordinary parameters an unknown id is an error,
// while a value that is not finite is ignored and reported as success.
Error SetParamNormalized(ComponentImpl& c, uint32_t id, double v) {
  // The program parameter is tested first and handled by the program list, which receives v as the
  // host sent it, ahead of the range steps below.
  if (c.programs && id == c.programs->List().parameter_id)
    return c.programs->SelectFromController(v);
  param::Parameter* p = Find(c, id);
  if (!p) return Error::OfKind(ErrorKind::kInvalidArgument);
  // This has to come before the clamp: comparisons with NaN are false, so std::clamp would let NaN
  // through into the parameter. Infinity stops here as well instead of becoming 1.
  if (!std::isfinite(v)) return {};
  v = std::clamp(v, 0.0, 1.0);
  p->SetNormalized(v);
  // The callback is optional and runs after the store, so a processor that reads the parameter
  // inside it meets the new value.
  if (auto* cp = dynamic_cast<ControllerParameterProcessor*>(c.processor.get()))
    cp->ControllerParameterChanged(id, v);
  return {};
}

int32_t BridgeEditControllerGetParameterCount(Handle h) {
  return WithComponent("bridgeEditControllerGetParameterCount", h, 0, 0, [&](ComponentImpl& c) {
    c.Observe("IEditController.getParameterCount");
    param::Registry* r = c.processor->GetParameters();
    // A processor may have no registry; the host then sees a count of zero.
    return r ? r->Count() : 0;
  });
}

tresult BridgeEditControllerGetParameterInfo(Handle h, int32_t index, ParameterInfo* info) {
  return WithComponent("bridgeEditControllerGetParameterInfo", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IEditController.getParameterInfo", index);
                         param::Registry* r = c.processor->GetParameters();
                         // The index is a position in the registry, not a parameter id; the id is
                         // handed back in info for use in the calls that take one.
                         auto p = r ? r->GetByIndex(index) : nullptr;
                         if (!p || !info) return kResultFalse;
                         info->id = p->id;
                         PutUtF16(info->title, p->name);
                         PutUtF16(info->shortTitle, p->short_name);
                         PutUtF16(info->units, p->unit);
                         info->stepCount = p->step_count;
                         info->defaultNormalizedValue = p->default_value;
                         info->unitId = p->unit_id;
                         info->flags = static_cast<int32_t>(p->flags);
                         return kResultOk;
                       });
}

tresult BridgeEditControllerGetParamStringByValue(Handle h, uint32_t id, double value,
                                                  char16_t* string) {
  return WithComponent("bridgeEditControllerGetParamStringByValue", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IEditController.getParamStringByValue", id, 0, 0, value);
                         param::Parameter* p = Find(c, id);
                         if (!p) return kResultFalse;
                         // A null buffer still yields kResultOk, so the result then only tells
                         // that the id exists. The value goes to FormatValue as given, without
                         // clamping here.
                         if (string) PutUtF16(string, p->FormatValue(value));
                         return kResultOk;
                       });
}

tresult BridgeEditControllerGetParamValueByString(Handle h, uint32_t id, char16_t* string,
                                                  double* value) {
  return WithComponent("bridgeEditControllerGetParamValueByString", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IEditController.getParamValueByString", id);
                         param::Parameter* p = Find(c, id);
                         if (!p) return kResultFalse;
                         // Reads at most 128 units. A null string becomes empty text, so
                         // ParseValue decides whether that counts as a value.
                         auto parsed = p->ParseValue(TakeUtF16(string));
                         if (!parsed || !value) return kResultFalse;
                         *value = parsed.value();
                         return kResultOk;
                       });
}

// When the handle or the id is unknown, v comes back unconverted; a contained fault gives 0.0.
double BridgeEditControllerNormalizedParamToPlain(Handle h, uint32_t id, double v) {
  return WithComponent("bridgeEditControllerNormalizedParamToPlain", h, v, 0.0,
                       [&](ComponentImpl& c) {
                         c.Observe("IEditController.normalizedParamToPlain", id, 0, 0, v);
                         param::Parameter* p = Find(c, id);
                         return p ? p->Denormalize(v) : v;
                       });
}

// Has the same fallbacks as the opposite conversion: with an unknown id a plain 440 comes back as
// 440, so the result need not lie between 0 and 1.
double BridgeEditControllerPlainParamToNormalized(Handle h, uint32_t id, double v) {
  return WithComponent("bridgeEditControllerPlainParamToNormalized", h, v, 0.0,
                       [&](ComponentImpl& c) {
                         c.Observe("IEditController.plainParamToNormalized", id, 0, 0, v);
                         param::Parameter* p = Find(c, id);
                         return p ? p->Normalize(v) : v;
                       });
}

double BridgeEditControllerGetParamNormalized(Handle h, uint32_t id) {
  return WithComponent("bridgeEditControllerGetParamNormalized", h, 0.0, 0.0,
                       [&](ComponentImpl& c) {
                         param::Parameter* p = Find(c, id);
                         // The value is read before the call is reported, so the observer receives
                         // the very number the host gets. An unknown id reads as 0.0.
                         double v = p ? p->GetNormalized() : 0.0;
                         c.Observe("IEditController.getParamNormalized", id, 0, 0, v);
                         return v;
                       });
}

tresult BridgeEditControllerSetParamNormalized(Handle h, uint32_t id, double v) {
  return WithComponent("bridgeEditControllerSetParamNormalized", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         c.Observe("IEditController.setParamNormalized", id, 0, 0, v);
                         // An unknown id becomes kResultFalse, while NaN for an ordinary parameter
                         // gives kResultOk without a change.
                         return ResultOf(SetParamNormalized(c, id, v));
                       });
}

tresult BridgeEditControllerSetComponentHandler(Handle h, IComponentHandler* handler) {
  // Uses Contain directly because the handler is set on the wrapper, and WithComponent hands its
  // body only the component.
  return Contain("bridgeEditControllerSetComponentHandler", kResultFalse, [&] {
    componentWrapper* w = GetComponent(h);
    if (!w) return kResultFalse;
    w->component->Observe("IEditController.setComponentHandler", handler ? 1 : 0);
    SetComponentHandler(*w, handler);
    return kResultOk;
  });
}

int32_t BridgeHasMidiControllerMapping(Handle h) {
  return WithComponent("bridgeHasMIDIControllerMapping", h, 0, 0, [&](ComponentImpl& c) {
    // The answer depends on the processor's type alone: implementing the mapper interface is what
    // offers the mapping.
    return dynamic_cast<MIDIControllerMapper*>(c.processor.get()) ? 1 : 0;
  });
}

tresult BridgeGetMidiControllerAssignment(Handle h, int32_t bus_index, int16_t channel,
                                          int16_t controller, uint32_t* id) {
  return WithComponent(
      "bridgeGetMIDIControllerAssignment", h, kResultFalse, kResultFalse, [&](ComponentImpl& c) {
        auto* mapper = dynamic_cast<MIDIControllerMapper*>(c.processor.get());
        if (!id || !mapper || !c.bus_config) return kResultFalse;
        // Casting to unsigned lets one comparison refuse both ends: channel -1 becomes 65535 and
        // fails, while 0 to 15 pass. Controllers 0 to 129 pass.
        if (bus_index < 0 || bus_index >= c.bus_config->GetBusCount(bus::kEvent, bus::kInput) ||
            static_cast<uint16_t>(channel) >= 16 || static_cast<uint16_t>(controller) >= 130)
          return kResultFalse;
        // The mapper writes to a local, so the caller's id changes only once the answer has passed
        // the tests.
        uint32_t found = 0;
        // A mapped id must also exist in the registry, so the host gets no id that a parameter
        // lookup would miss.
        if (!mapper->MIDIControllerAssignment(bus_index, channel, controller, &found) ||
            found == 0xFFFFFFFFu || !Find(c, found))
          return kResultFalse;
        *id = found;
        return kResultOk;
      });
}

int32_t BridgeFactoryProgramListCount(Handle h) {
  // A component has at most one program list, which is also why BridgeFactoryProgramListInfo
  // accepts index 0 alone.
  return WithComponent("bridgeFactoryProgramListCount", h, 0, 0,
                       [&](ComponentImpl& c) { return c.programs ? 1 : 0; });
}

tresult BridgeFactoryProgramListInfo(Handle h, int32_t index, ProgramListInfo* info) {
  return WithComponent("bridgeFactoryProgramListInfo", h, kResultFalse, kResultFalse,
                       [&](ComponentImpl& c) {
                         if (!c.programs || index != 0 || !info) return kResultFalse;
                         const programs::FactoryProgramList& list = c.programs->List();
                         *info = {};
                         info->id = list.id;
                         info->programCount = static_cast<int32_t>(list.names.size());
                         PutUtF16(info->name, list.name);
                         return kResultOk;
                       });
}

tresult BridgeFactoryProgramName(Handle h, int32_t list_id, int32_t index, char16_t* name) {
  return WithComponent(
      "bridgeFactoryProgramName", h, kResultFalse, kResultFalse, [&](ComponentImpl& c) {
        if (!c.programs || !name) return kResultFalse;
        const programs::FactoryProgramList& list = c.programs->List();
        // The list is selected by its id here, not by its index. With three names, indexes 0 to 2
        // pass.
        if (list_id != list.id || index < 0 || static_cast<size_t>(index) >= list.names.size())
          return kResultFalse;
        PutUtF16(name, list.names[index]);
        return kResultOk;
      });
}

}  // namespace heddle
