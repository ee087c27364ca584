// The IEditController and IMidiMapping facets: parameter services from the instance's
// registry, the controller's state (the component's blob) and the editor view.
#include <cstring>
#include <memory>
#include <vector>

#include "formats/vst3/buses.h"
#include "formats/vst3/component.h"
#include "formats/vst3/plug_view.h"
#include "formats/vst3/text.h"
#include "heddle/core/contain.h"
#include "heddle/param/registry.h"

namespace vst3::wrapper {

using heddle::Contain;

namespace {

using ControllerFacet = Facet<IEditController, Component>;
using MappingFacet = Facet<IMidiMapping, Component>;

// The parameters a host sees: the inputs, in registration order.
std::vector<std::shared_ptr<heddle::param::Parameter>> HostParameters(Component& c) {
  heddle::param::Registry* r = c.GetInstance().GetProcessor().GetParameters();
  return r ? r->Inputs() : std::vector<std::shared_ptr<heddle::param::Parameter>>{};
}

// A parameter a host may name; outputs are not listed, so they are not found either.
const heddle::param::Parameter* HostParameter(Component& c, ParamID id) {
  const heddle::param::Parameter* p = c.GetInstance().FindParameter(id);
  return p && !p->IsOutput() ? p : nullptr;
}

int32_t FlagsOf(const heddle::param::Parameter& p) {
  using heddle::param::Kind;
  int32_t flags = 0;
  if (p.Automatable()) flags |= kCanAutomate;
  if (p.flags & heddle::param::kHidden) flags |= kIsHidden;
  if (p.flags & heddle::param::kProgramChange) flags |= kIsProgramChange;
  // A list needs steps; a labelled parameter over a continuous range stays continuous.
  if (p.kind == Kind::kStepped && p.step_count > 0) flags |= kIsList;
  return flags;
}

// The object behind the facet, for one controller call. The host first hears of programs
// applied since the last call, also by the audio thread: this is the thread it wants that on.
Component& ControllerCall(IEditController* self) {
  Component& c = Owner(self);
  c.GetInstance().ReportAppliedPrograms();
  return c;
}

// The component's own initialize and terminate do the work.
tresult Initialize(IEditController*, FUnknown*) {
  return kResultOk;
}
tresult Terminate(IEditController*) {
  return kResultOk;
}

tresult SetComponentState(IEditController* self, IBStream* stream) {
  return Contain("IEditController.setComponentState", kResultFalse, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.setComponentState");
    return c.SetState(stream);
  });
}

tresult SetState(IEditController* self, IBStream* stream) {
  return Contain("IEditController.setState", kResultFalse, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.setState");
    return c.SetState(stream);
  });
}

tresult GetState(IEditController* self, IBStream* stream) {
  return Contain("IEditController.getState", kResultFalse, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.getState");
    return c.GetState(stream);
  });
}

int32_t GetParameterCount(IEditController* self) {
  return Contain("IEditController.getParameterCount", 0, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.getParameterCount");
    return static_cast<int32_t>(HostParameters(c).size());
  });
}

tresult GetParameterInfo(IEditController* self, int32_t index, ParameterInfo* info) {
  return Contain("IEditController.getParameterInfo", kResultFalse, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.getParameterInfo", index);
    const auto params = HostParameters(c);
    if (index < 0 || static_cast<size_t>(index) >= params.size() || !info) return kResultFalse;
    const heddle::param::Parameter* p = params[static_cast<size_t>(index)].get();
    info->id = p->id;
    PutString128(info->title, p->name);
    PutString128(info->shortTitle, p->short_name);
    PutString128(info->units, p->unit);
    info->stepCount = p->step_count;
    info->defaultNormalizedValue = p->default_value;
    info->unitId = kRootUnitId;
    info->flags = FlagsOf(*p);
    return kResultOk;
  });
}

tresult GetParamStringByValue(IEditController* self, ParamID id, ParamValue value, char16* string) {
  return Contain("IEditController.getParamStringByValue", kResultFalse, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.getParamStringByValue", id, 0, 0, value);
    const heddle::param::Parameter* p = HostParameter(c, id);
    if (!p) return kResultFalse;
    PutString128(string, p->FormatValue(value));
    return kResultOk;
  });
}

tresult GetParamValueByString(IEditController* self, ParamID id, char16* string,
                              ParamValue* value) {
  return Contain("IEditController.getParamValueByString", kResultFalse, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.getParamValueByString", id);
    const heddle::param::Parameter* p = HostParameter(c, id);
    if (!p) return kResultFalse;
    auto parsed = p->ParseValue(TakeString128(string));
    if (!parsed || !value) return kResultFalse;
    *value = parsed.value();
    return kResultOk;
  });
}

ParamValue NormalizedParamToPlain(IEditController* self, ParamID id, ParamValue value) {
  return Contain("IEditController.normalizedParamToPlain", 0.0, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.normalizedParamToPlain", id, 0, 0, value);
    const heddle::param::Parameter* p = HostParameter(c, id);
    return p ? p->Denormalize(value) : value;
  });
}

ParamValue PlainParamToNormalized(IEditController* self, ParamID id, ParamValue plain) {
  return Contain("IEditController.plainParamToNormalized", 0.0, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.plainParamToNormalized", id, 0, 0, plain);
    const heddle::param::Parameter* p = HostParameter(c, id);
    return p ? p->Normalize(plain) : plain;
  });
}

ParamValue GetParamNormalized(IEditController* self, ParamID id) {
  return Contain("IEditController.getParamNormalized", 0.0, [&] {
    Component& c = ControllerCall(self);
    const heddle::param::Parameter* p = HostParameter(c, id);
    const double value = p ? p->GetNormalized() : 0.0;
    c.Observe("IEditController.getParamNormalized", id, 0, 0, value);
    return value;
  });
}

tresult SetParamNormalized(IEditController* self, ParamID id, ParamValue value) {
  return Contain("IEditController.setParamNormalized", kResultFalse, [&] {
    Component& c = ControllerCall(self);
    c.Observe("IEditController.setParamNormalized", id, 0, 0, value);
    return ResultOf(c.GetInstance().SetParamNormalized(id, value));
  });
}

tresult SetComponentHandler(IEditController* self, IComponentHandler* handler) {
  return Contain("IEditController.setComponentHandler", kResultFalse, [&] {
    // Nothing is told before the new handler is in place.
    Component& c = Owner(self);
    c.Observe("IEditController.setComponentHandler", handler ? 1 : 0);
    c.Handler().Set(handler);
    return kResultOk;
  });
}

// A widespread Linux host release asks for the editor under the name "view" instead of
// "editor" and, when refused, shows no editor at all; both names get it.
bool NamesTheEditor(const char* name) {
  return name && (std::strcmp(name, kEditorViewType) == 0 || std::strcmp(name, "view") == 0);
}

IPlugView* CreateView(IEditController* self, const char* name) {
  if (!NamesTheEditor(name)) return nullptr;
  return Contain("IEditController.createView", static_cast<IPlugView*>(nullptr),
                 [&] { return PlugView::Create(ControllerCall(self)); });
}

// Only the 16 channels and the 130 controller numbers of an event input bus map.
tresult GetMidiControllerAssignment(IMidiMapping* self, int32_t bus, int16_t channel,
                                    int16_t controller, ParamID* id) {
  if (!id) return kInvalidArgument;
  return Contain("IMidiMapping.getMidiControllerAssignment", kResultFalse, [&] {
    heddle::Instance& in = Owner(self).GetInstance();
    heddle::Processor& p = in.GetProcessor();
    const heddle::bus::Configuration* buses = in.Buses();
    if (!p.MapsMidiControllers() || !buses) return kResultFalse;
    if (bus < 0 || bus >= BusCount(buses, kEvent, kInput) ||
        static_cast<uint16_t>(channel) >= kMidiChannelCount ||
        static_cast<uint16_t>(controller) >= kCountCtrlNumber)
      return kResultFalse;
    const std::optional<uint32_t> found = p.MidiControllerAssignment(bus, channel, controller);
    if (!found || *found == kNoParamId || !HostParameter(Owner(self), *found)) return kResultFalse;
    *id = *found;
    return kResultOk;
  });
}

}  // namespace

const IEditControllerVtbl kEditControllerVtbl = {
    ControllerFacet::QueryInterface,
    ControllerFacet::AddRef,
    ControllerFacet::Release,
    Initialize,
    Terminate,
    SetComponentState,
    SetState,
    GetState,
    GetParameterCount,
    GetParameterInfo,
    GetParamStringByValue,
    GetParamValueByString,
    NormalizedParamToPlain,
    PlainParamToNormalized,
    GetParamNormalized,
    SetParamNormalized,
    SetComponentHandler,
    CreateView,
};

const IMidiMappingVtbl kMidiMappingVtbl = {
    MappingFacet::QueryInterface,
    MappingFacet::AddRef,
    MappingFacet::Release,
    GetMidiControllerAssignment,
};

}  // namespace vst3::wrapper
