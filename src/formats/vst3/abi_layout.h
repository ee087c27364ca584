// Compile-time checks of every record size and key offset the host relies on.
#pragma once

#include "formats/vst3/abi.h"

namespace vst3 {
// Pins the byte order of an id: the low byte of the first word, 0x1C of 0x7A4D811C, sits at index
// 3, so words are stored high byte first. The Windows COM order would put 0x7A there, and ids
// would no longer match.
static_assert(makeIID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F).bytes[3] == 0x1C);
static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52);
// The offsets chain: 116 + 4 flag bytes = 120, + 128 = 248, and three 64-byte strings end at 440.
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
              offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);
// Here name, vendor and both version strings hold 16-bit characters, so 64 of them take 128 bytes
// (52 + 128 = 180). subCategories stays 8-bit: 184 + 128 = 312.
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, name) == 52 &&
              offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312 &&
              offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, channelBuffers32) == 16);
// These numbers need 8-byte pointers, so a 32-bit build stops here.
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, processContext) == 72);
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, busType) == 268);
static_assert(sizeof(RoutingInfo) == 12);
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);
static_assert(sizeof(ViewRect) == 16);
static_assert(sizeof(ProcessContext) == 112 && offsetof(ProcessContext, tempo) == 72 &&
              offsetof(ProcessContext, chord) == 88 && offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);
// type ends at 20, but the event payload starts at 24 because it is aligned to 8 bytes.
static_assert(sizeof(Event) == 48 && offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24);
static_assert(sizeof(NoteOnEvent) == 20 && offsetof(NoteOnEvent, velocity) == 8 &&
              offsetof(NoteOnEvent, noteId) == 16);
static_assert(sizeof(NoteOffEvent) == 16 && offsetof(NoteOffEvent, tuning) == 12);
// Table sizes count function slots. A missing or extra entry fails here; two swapped entries of
// equal size do not.
static_assert(sizeof(IPluginFactory2Vtbl) == 8 * sizeof(void*));
static_assert(sizeof(IPluginFactory3Vtbl) == 10 * sizeof(void*) &&
              offsetof(IPluginFactory3Vtbl, getClassInfoUnicode) == 8 * sizeof(void*));
static_assert(sizeof(IComponentVtbl) == 14 * sizeof(void*));
static_assert(sizeof(IProcessContextRequirementsVtbl) == 4 * sizeof(void*));
static_assert(sizeof(IAudioProcessorVtbl) == 11 * sizeof(void*));
static_assert(sizeof(IEditControllerVtbl) == 18 * sizeof(void*));
static_assert(sizeof(IUnitInfoVtbl) == 15 * sizeof(void*));
static_assert(sizeof(IPlugViewVtbl) == 15 * sizeof(void*));
static_assert(sizeof(IRunLoopVtbl) == 7 * sizeof(void*));
}  // namespace vst3
