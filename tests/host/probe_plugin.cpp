// A tiny plug-in for testing the host side: one class, one object serving IComponent,
// IAudioProcessor and IEditController with one "Größe" parameter that scales the audio.
// Compile definitions turn it into faulty variants:
//   PROBE_LEAKY_FACTORY   the factory keeps a reference of its own
//   PROBE_REFUSING_ENTRY  ModuleEntry returns false
//   PROBE_LEAKY_HANDLER   the component handler is never released
#include <atomic>
#include <cstring>
#include <vector>

#include "formats/vst3/abi.h"

using namespace vst3;

namespace {

const uint8_t kProbeCid[16] = {0x50, 0x52, 0x4F, 0x42, 0x45, 0x00, 0x01, 0x02,
                               0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xFF};

// Copies at most 127 units and then the terminator, so `dst` needs room for 128. Longer text is
// cut at that point.
void Put16(char16_t* dst, const char16_t* src) {
  size_t i = 0;
  for (; src[i] && i < 127; ++i) dst[i] = src[i];
  dst[i] = 0;
}

// ---- component ----

struct Probe;
// The table pointer must come first, since the host treats the address of the facet as the
// interface. The owner must follow directly, because Own() finds it by offset. The same holds for
// the other two facets.
struct ComponentFacet {
  IComponent iface;
  Probe* owner;
};
struct ProcessorFacet {
  IAudioProcessor iface;
  Probe* owner;
};
struct ControllerFacet {
  IEditController iface;
  Probe* owner;
};

// One object stands behind three interface pointers and has a single count, so a reference taken
// through one facet may be released through another. It is created with `new` and deletes itself
// when the count reaches 0.
struct Probe {
  ComponentFacet component;
  ProcessorFacet processor;
  ControllerFacet controller;
  std::atomic<uint32_t> refs{1};
  // This is both the audio factor and the normalized value of parameter 7. Process and
  // setParamNormalized write it, so the host can read back what automation set.
  double gain = 1.0;
  // Bytes kept just as the host gave them. Loading them does not change the gain.
  std::vector<uint8_t> state;
  // A counted reference, as is `context`. The handler is given back when it is replaced or when
  // the probe is destroyed, the context on terminate.
  IComponentHandler* handler = nullptr;
  FUnknown* context = nullptr;
};

// Works for all three facets because the interface part is one pointer: with 8-byte pointers the
// owner is at offset 8. Adding a member before `owner` would break it.
Probe& Own(void* facet) {
  // Every facet is {table pointer, owner}.
  return **reinterpret_cast<Probe**>(static_cast<char*>(facet) + sizeof(void*));
}

// FUnknown gives the component facet whichever facet is asked, so a host can compare those
// pointers to see whether two interfaces belong to one object. The count rises on success only; a
// failed query stores null.
tresult ProbeQuery(Probe& p, const uint8_t* iid, void** obj) {
  if (sameIID(iid, FUnknown_iid) || sameIID(iid, IComponent_iid) || sameIID(iid, IPluginBase_iid))
    *obj = &p.component.iface;
  else if (sameIID(iid, IAudioProcessor_iid))
    *obj = &p.processor.iface;
  else if (sameIID(iid, IEditController_iid))
    *obj = &p.controller.iface;
  else {
    *obj = nullptr;
    return kNoInterface;
  }
  ++p.refs;
  return kResultOk;
}

// Forgets the handler after giving its reference back. In the leaky variant the pointer is cleared
// without a release, and the host then finds one reference left.
void DropHandler(Probe& p) {
#ifndef PROBE_LEAKY_HANDLER
  if (p.handler) p.handler->vtbl->release(p.handler);
#endif
  p.handler = nullptr;
}

uint32_t ProbeRelease(Probe& p) {
  // The new count is kept in a local because `p` may be gone by the return. Using the result of
  // the decrement itself also means that one caller alone sees 0.
  const uint32_t left = --p.refs;
  if (left == 0) {
    DropHandler(p);
    delete &p;
  }
  return left;
}

// These three templates give each table its own typed functions, while the work is done once on
// the shared owner.
template <typename T>
tresult Q(T* self, const uint8_t* iid, void** obj) {
  return ProbeQuery(Own(self), iid, obj);
}
template <typename T>
uint32_t Add(T* self) {
  return ++Own(self).refs;
}
template <typename T>
uint32_t Rel(T* self) {
  return ProbeRelease(Own(self));
}

tresult SetState(Probe& p, IBStream* s) {
  p.state.clear();
  // The small buffer forces repeated reads: 300 bytes take 42 full reads, one of 6 bytes and a
  // last one that returns 0. Both end of data and short reads are thus exercised in the host's
  // stream.
  uint8_t buf[7];
  while (true) {
    int32_t got = 0;
    // A failed read ends the load with an error, and the bytes already received stay in `state`.
    if (s->vtbl->read(s, buf, sizeof buf, &got) != kResultOk) return kResultFalse;
    if (got <= 0) return kResultOk;
    p.state.insert(p.state.end(), buf, buf + got);
  }
}

tresult GetState(Probe& p, IBStream* s) {
  int32_t done = 0;
  // Everything goes out in one write, with no loop for the rest. A stream that takes fewer bytes
  // therefore makes saving fail, even if it reports success.
  return s->vtbl->write(s, p.state.data(), int32_t(p.state.size()), &done) == kResultOk &&
                 done == int32_t(p.state.size())
             ? kResultOk
             : kResultFalse;
}

// Entries are matched to the table by position, so their order must follow IComponentVtbl. The
// lambdas capture nothing, which lets them convert to plain function pointers; they reach their
// object through `self`.
const IComponentVtbl kComponent = {
    Q<IComponent>,
    Add<IComponent>,
    Rel<IComponent>,
    [](IComponent* self, FUnknown* context) {
      Own(self).context = context;
      // The context is kept beyond this call, so it needs its own reference. Terminate gives it
      // back.
      context->vtbl->addRef(context);
      return kResultOk;
    },
    [](IComponent* self) {
      Probe& p = Own(self);
      // Clearing the pointer after the release means a second terminate gives nothing back twice.
      if (p.context) p.context->vtbl->release(p.context);
      p.context = nullptr;
      return kResultOk;
    },
    [](IComponent*, uint8_t*) { return kNotImplemented; },
    [](IComponent*, int32_t) { return kResultOk; },
    [](IComponent*, int32_t type, int32_t) { return type == kAudio ? 1 : 0; },
    [](IComponent*, int32_t, int32_t, int32_t, BusInfo*) { return kResultFalse; },
    [](IComponent*, RoutingInfo*, RoutingInfo*) { return kNotImplemented; },
    [](IComponent*, int32_t, int32_t, int32_t, TBool) { return kResultOk; },
    [](IComponent*, TBool) { return kResultOk; },
    [](IComponent* self, IBStream* s) { return SetState(Own(self), s); },
    [](IComponent* self, IBStream* s) { return GetState(Own(self), s); },
};

const IAudioProcessorVtbl kProcessor = {
    Q<IAudioProcessor>,
    Add<IAudioProcessor>,
    Rel<IAudioProcessor>,
    [](IAudioProcessor*, SpeakerArrangement* in, int32_t n_in, SpeakerArrangement* out,
       int32_t n_out) {
      // Exactly one stereo bus each way is accepted. The counts are tested first, so the arrays
      // are not read when either count differs from one.
      return n_in == 1 && n_out == 1 && in[0] == kStereo && out[0] == kStereo ? kResultOk
                                                                              : kResultFalse;
    },
    [](IAudioProcessor*, int32_t, int32_t, SpeakerArrangement* arr) {
      *arr = kStereo;
      return kResultOk;
    },
    [](IAudioProcessor*, int32_t size) { return size == kSample32 ? kResultOk : kResultFalse; },
    [](IAudioProcessor*) { return uint32_t(0); },
    [](IAudioProcessor*, ProcessSetup*) { return kResultOk; },
    [](IAudioProcessor*, TBool) { return kResultOk; },
    // Output = input times the gain; the last point of a "Größe" change applies to the whole block.
    [](IAudioProcessor* self, ProcessData* d) {
      Probe& p = Own(self);
      // Parameter changes are applied before the audio, so a new gain already acts on the first
      // sample of this block. The list may be null, which leaves the gain as it was.
      if (IParameterChanges* c = d->inputParameterChanges) {
        for (int32_t i = 0; i < c->vtbl->getParameterCount(c); ++i) {
          IParamValueQueue* qv = c->vtbl->getParameterData(c, i);
          int32_t offset = 0;
          double v = 0;
          const int32_t n = qv->vtbl->getPointCount(qv);
          // Queues for other parameters and empty queues are skipped. With points at offsets 0 and
          // 32, the second gives the gain for the whole block.
          if (qv->vtbl->getParameterId(qv) == 7 && n > 0 &&
              qv->vtbl->getPoint(qv, n - 1, &offset, &v) == kResultOk)
            p.gain = v;
        }
      }
      // A call with no samples touches no buffers but has already taken in the parameter changes.
      // Otherwise the first input and output bus must each have two channels.
      for (int32_t ch = 0; ch < 2 && d->numSamples > 0; ++ch)
        for (int32_t i = 0; i < d->numSamples; ++i)
          d->outputs[0].channelBuffers32[ch][i] =
              float(p.gain) * d->inputs[0].channelBuffers32[ch][i];
      return kResultOk;
    },
    [](IAudioProcessor*) { return kNoTail; },
};

// These entries follow IEditControllerVtbl in order. Initialize and terminate do nothing here,
// since the shared object already gets its context through the component table.
const IEditControllerVtbl kController = {
    Q<IEditController>,
    Add<IEditController>,
    Rel<IEditController>,
    [](IEditController*, FUnknown*) { return kResultOk; },
    [](IEditController*) { return kResultOk; },
    [](IEditController*, IBStream*) { return kResultOk; },
    [](IEditController*, IBStream*) { return kResultOk; },
    [](IEditController*, IBStream*) { return kResultOk; },
    [](IEditController*) { return int32_t(1); },
    [](IEditController*, int32_t index, ParameterInfo* info) {
      if (index != 0) return kInvalidArgument;
      *info = {};
      info->id = 7;
      Put16(info->title, u"Größe");
      Put16(info->shortTitle, u"G");
      Put16(info->units, u"x");
      info->defaultNormalizedValue = 1.0;
      info->flags = kCanAutomate;
      return kResultOk;
    },
    [](IEditController*, ParamID id, ParamValue v, char16* s) {
      if (id != 7) return kResultFalse;
      // 0.5 itself counts as loud. The clef takes two UTF-16 units, which tests the host's
      // conversion of surrogate pairs.
      Put16(s, v >= 0.5 ? u"loud 𝄞" : u"quiet");
      return kResultOk;
    },
    [](IEditController*, ParamID, char16*, ParamValue*) { return kResultFalse; },
    [](IEditController*, ParamID, ParamValue v) { return v * 2.0; },
    [](IEditController*, ParamID, ParamValue v) { return v / 2.0; },
    [](IEditController* self, ParamID id) { return id == 7 ? Own(self).gain : 0.0; },
    [](IEditController* self, ParamID id, ParamValue v) {
      if (id != 7) return kResultFalse;
      // Writes the same value that processing uses, so a change made here is heard in the next
      // block.
      Own(self).gain = v;
      return kResultOk;
    },
    [](IEditController* self, IComponentHandler* h) {
      Probe& p = Own(self);
      // The new handler is referenced before the old one is released. If both are the same object,
      // the other order could drop its last reference. A null handler just gives the old one back.
      if (h) h->vtbl->addRef(h);
      DropHandler(p);
      p.handler = h;
      return kResultOk;
    },
    [](IEditController*, const char*) { return static_cast<IPlugView*>(nullptr); },
};

// ---- factory ----

struct Factory {
  // The table functions cast an IPluginFactory pointer straight to Factory, so this has to stay
  // the first member.
  IPluginFactory iface;
  std::atomic<uint32_t> refs{1};
};
// The one factory shared by all callers of GetPluginFactory, or null when none exists.
Factory* g_factory = nullptr;

const IPluginFactoryVtbl kFactory = {
    [](IPluginFactory* self, const uint8_t* iid, void** obj) {
      if (sameIID(iid, FUnknown_iid) || sameIID(iid, IPluginFactory_iid)) {
        *obj = self;
        ++reinterpret_cast<Factory*>(self)->refs;
        return kResultOk;
      }
      *obj = nullptr;
      return kNoInterface;
    },
    [](IPluginFactory* self) { return ++reinterpret_cast<Factory*>(self)->refs; },
    [](IPluginFactory* self) {
      auto* f = reinterpret_cast<Factory*>(self);
      const uint32_t left = --f->refs;
      if (left == 0) {
        delete f;
        // Clearing the global lets the next GetPluginFactory call build a new factory instead of
        // returning the deleted one.
        g_factory = nullptr;
      }
      return left;
    },
    [](IPluginFactory*, PFactoryInfo* info) {
      *info = {};
      std::strcpy(info->vendor, "Probe Works");
      std::strcpy(info->url, "https://probe.invalid");
      info->flags = kFactoryUnicode;
      return kResultOk;
    },
    [](IPluginFactory*) { return int32_t(1); },
    [](IPluginFactory*, int32_t index, PClassInfo* info) {
      // There is one class, so 0 is the sole valid index; any other leaves `info` untouched.
      if (index != 0) return kResultFalse;
      *info = {};
      std::memcpy(info->cid, kProbeCid, 16);
      info->cardinality = kManyInstances;
      std::strcpy(info->category, "Audio Module Class");
      std::strcpy(info->name, "Probe");
      return kResultOk;
    },
    [](IPluginFactory*, const char* cid, const char* iid, void** obj) {
      *obj = nullptr;
      // All 16 bytes of the class ID must match. `obj` is already null here, so a caller never
      // gets a stale pointer with the error.
      if (std::memcmp(cid, kProbeCid, 16) != 0) return kNoInterface;
      // The object starts with one reference, held by this function. A successful query makes it 2
      // and the release below brings it to 1, which belongs to the caller. If the query fails, the
      // same release reaches 0 and deletes the object.
      auto* p = new Probe();
      p->component = {{&kComponent}, p};
      p->processor = {{&kProcessor}, p};
      p->controller = {{&kController}, p};
      const tresult r = ProbeQuery(*p, reinterpret_cast<const uint8_t*>(iid), obj);
      ProbeRelease(*p);
      return r;
    },
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) bool ModuleEntry(void*) {
#ifdef PROBE_REFUSING_ENTRY
  // Lets the host show that it stops at a failed entry call and names the library in its error.
  return false;
#else
  return true;
#endif
}
__attribute__((visibility("default"))) bool ModuleExit() {
#ifdef PROBE_LEAKY_FACTORY
  delete g_factory;  // the host could not free it; keep sanitizer runs quiet
  g_factory = nullptr;
#endif
  return true;
}
__attribute__((visibility("default"))) IPluginFactory* GetPluginFactory() {
  if (g_factory) {
    // Each call hands the caller a reference, on the existing factory as well as on a new one, so
    // each needs its own release.
    ++g_factory->refs;
  } else {
    g_factory = new Factory{{&kFactory}, {1}};
#ifdef PROBE_LEAKY_FACTORY
    // Raises the new factory's count to 2, so one is left after the host's release. That is the
    // single reference the host then reports on closing.
    ++g_factory->refs;
#endif
  }
  return &g_factory->iface;
}
}
