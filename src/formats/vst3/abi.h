// The VST 3 binary interface on Linux x86-64: interface objects are records whose first
// member points at a table of C function pointers. Names follow the platform's C API. It stays
// one header: the tables, records and codes of the interfaces refer to each other throughout.
#pragma once

#include <cstddef>
#include <cstdint>

// NOLINTBEGIN(readability-identifier-naming)

namespace vst3 {

using tresult = int32_t;
using TBool = uint8_t;
using char8 = char;
using char16 = char16_t;
using String128 = char16[128];
using TUID = uint8_t[16];
using ParamID = uint32_t;
using ParamValue = double;
using SpeakerArrangement = uint64_t;

// Zero is success under both names, so a query's yes and a plain success compare equal. Failures
// lie on both sides of zero, kNoInterface below and the others above, so a sign test does not find
// them: compare with kResultOk. A tresult must not be read as a bool either, since kResultFalse is
// 1.
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
inline constexpr tresult kNoInterface = -1;

// An interface ID: four 32-bit words, each stored most significant byte first.
struct IID {
  uint8_t bytes[16];
};
// Shifts each word's bytes out from the top, so the result does not depend on the machine's byte
// order. As second word, 0x156E45AE lands in bytes 4 to 7 as 15 6E 45 AE: the shift is 24 for b =
// 0 and 0 for b = 3.
constexpr IID makeIID(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
  IID id{};
  const uint32_t w[4] = {w1, w2, w3, w4};
  for (int k = 0; k < 4; ++k)
    for (int b = 0; b < 4; ++b) id.bytes[4 * k + b] = static_cast<uint8_t>(w[k] >> (24 - 8 * b));
  return id;
}
// raw is a bare pointer from the other side of the interface: null matches nothing, and otherwise
// it must point at 16 readable bytes, of any alignment.
bool sameIID(const void* raw, const IID& id);

// Host and plug-in find interfaces by these bytes alone. A changed digit still builds, but the
// other side no longer recognizes the interface.
inline constexpr IID FUnknown_iid = makeIID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
// The slots of this interface, initialize and terminate, come right after FUnknown's in the tables
// of IComponent and IEditController, so a pointer to either can also be handed out for this ID.
inline constexpr IID IPluginBase_iid = makeIID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr IID IPluginFactory_iid = makeIID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr IID IPluginFactory2_iid = makeIID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr IID IPluginFactory3_iid = makeIID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
inline constexpr IID IBStream_iid = makeIID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr IID ISizeableStream_iid = makeIID(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);
inline constexpr IID IComponent_iid = makeIID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr IID IAudioProcessor_iid = makeIID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr IID IEditController_iid = makeIID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr IID IEditController2_iid = makeIID(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
inline constexpr IID IMidiMapping_iid = makeIID(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
inline constexpr IID IUnitInfo_iid = makeIID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr IID IComponentHandler_iid =
    makeIID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr IID IComponentHandler2_iid =
    makeIID(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
inline constexpr IID IParameterChanges_iid =
    makeIID(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr IID IParamValueQueue_iid = makeIID(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr IID IEventList_iid = makeIID(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
inline constexpr IID IConnectionPoint_iid = makeIID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
inline constexpr IID IProcessContextRequirements_iid =
    makeIID(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
inline constexpr IID IHostApplication_iid = makeIID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr IID IPlugView_iid = makeIID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr IID IPlugViewContentScaleSupport_iid =
    makeIID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr IID IPlugFrame_iid = makeIID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr IID IRunLoop_iid = makeIID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr IID ITimerHandler_iid = makeIID(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
inline constexpr IID IEventHandler_iid = makeIID(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

// ---- records -------------------------------------------------------------

struct PFactoryInfo {
  // Separately built binaries fill and read these records, so the order, types and array lengths
  // of their members are fixed; a change shifts what the other side reads. The arrays include the
  // closing zero, so vendor holds at most 63 characters.
  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32_t flags;
};
inline constexpr int32_t kFactoryNoFlags = 0, kFactoryClassesDiscardable = 1 << 0,
                         kFactoryLicenseCheck = 1 << 1, kFactoryComponentNonDiscardable = 1 << 3,
                         kFactoryUnicode = 1 << 4;

// 16 + 4 + 32 + 64 = 116 bytes without padding. PClassInfo2 begins with the same members at the
// same offsets and adds its own from 116 on.
struct PClassInfo {
  TUID cid;
  int32_t cardinality;
  char8 category[32];
  char8 name[64];
};
inline constexpr int32_t kManyInstances = 0x7FFFFFFF;

struct PClassInfo2 {
  TUID cid;
  int32_t cardinality;
  char8 category[32];
  char8 name[64];
  uint32_t classFlags;
  char8 subCategories[128];
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];
};

// category and subCategories stay 8-bit while the other texts widen to 16-bit units, so the
// offsets part from PClassInfo2's after name: classFlags is at 116 there and at 52 + 128 = 180
// here.
struct PClassInfoW {
  TUID cid;
  int32_t cardinality;
  char8 category[32];
  char16 name[64];
  uint32_t classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};
inline constexpr uint32_t kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1;

// Settled before processing starts. maxSamplesPerBlock is the upper bound of
// ProcessData::numSamples, so working buffers can be sized from it once.
struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t maxSamplesPerBlock;
  double sampleRate;
};

// The block's symbolicSampleSize decides which union member is valid: the float pointers for
// kSample32, the double ones for kSample64. Either is an array of numChannels pointers.
// silenceFlags has one bit per channel, channel 0 the lowest, so 3 marks both channels of a stereo
// bus as silent.
struct AudioBusBuffers {
  int32_t numChannels;
  uint64_t silenceFlags;
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

struct IParameterChanges;
struct IEventList;

struct Chord {
  uint8_t keyNote;
  uint8_t rootNote;
  int16_t chordMask;
};
struct FrameRate {
  uint32_t framesPerSecond;
  uint32_t flags;
};

// Which members hold a value can differ from block to block: the Valid bits in state tell, so
// tempo is to be read only when kTempoValid is set.
struct ProcessContext {
  uint32_t state;
  double sampleRate;
  int64_t projectTimeSamples;
  int64_t systemTime;
  int64_t continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  Chord chord;
  int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  int32_t samplesToNextClock;
};

// What one call of process works on. The pointers belong to the caller and serve for that call
// only. inputs and outputs are arrays of numInputs and numOutputs buses. A host may pass 0 samples
// to deliver parameter changes alone.
struct ProcessData {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t numSamples;
  int32_t numInputs;
  int32_t numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

struct BusInfo {
  int32_t mediaType;
  int32_t direction;
  int32_t channelCount;
  String128 name;
  int32_t busType;
  uint32_t flags;
};

struct RoutingInfo {
  int32_t mediaType;
  int32_t busIndex;
  int32_t channel;
};

// stepCount counts steps, not values: 0 is continuous, 1 is a switch, and a list of 5 entries has
// 4, with entry 2 at the normalized value 2 / 4 = 0.5. The three texts take 3 * 256 bytes, which
// puts the double at 4 + 768 + 4 = 776, aligned without padding.
struct ParameterInfo {
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32_t stepCount;
  ParamValue defaultNormalizedValue;
  int32_t unitId;
  int32_t flags;
};

// Units form a tree through parentUnitId: the root has the ID kRootUnitId and the parent
// kNoParentUnitId. programListId matches a ProgramListInfo::id, or is kNoProgramListId for a unit
// without programs.
struct UnitInfo {
  int32_t id;
  int32_t parentUnitId;
  String128 name;
  int32_t programListId;
};

struct ProgramListInfo {
  int32_t id;
  String128 name;
  int32_t programCount;
};

// These are edges, not a size: left 10, top 20, right 650, bottom 500 is 640 wide and 480 high.
struct ViewRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// noteId ties a later NoteOffEvent or PolyPressureEvent to this note; with -1, channel and pitch
// identify it instead. velocity runs from 0 to 1, not to 127.
struct NoteOnEvent {
  int16_t channel;
  int16_t pitch;
  float tuning;
  float velocity;
  int32_t length;
  int32_t noteId;
};
// tuning comes last here but before velocity in NoteOnEvent, so the two records cannot be read
// through one another.
struct NoteOffEvent {
  int16_t channel;
  int16_t pitch;
  float velocity;
  int32_t noteId;
  float tuning;
};
// bytes is borrowed: code that keeps the event beyond the call has to copy size bytes.
struct DataEvent {
  uint32_t size;
  uint32_t type;
  const uint8_t* bytes;
};
struct PolyPressureEvent {
  int16_t channel;
  int16_t pitch;
  float pressure;
  int32_t noteId;
};

// type selects the union member, and sampleOffset counts from the start of the block. The pointer
// in DataEvent aligns the union to 8, so it begins at 24 after 4 bytes of padding. With the 24
// bytes that body spells out, an event takes 48, also for types that have no member here.
struct Event {
  int32_t busIndex;
  int32_t sampleOffset;
  double ppqPosition;
  uint16_t flags;
  uint16_t type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    uint8_t body[24];
  };
};

// ---- constants -----------------------------------------------------------

inline constexpr int32_t kAudio = 0, kEvent = 1;
inline constexpr int32_t kInput = 0, kOutput = 1;
inline constexpr int32_t kMain = 0, kAux = 1;
inline constexpr uint32_t kDefaultActive = 1 << 0;
inline constexpr int32_t kSample32 = 0, kSample64 = 1;
inline constexpr int32_t kRealtime = 0, kPrefetch = 1, kOffline = 2;          // process modes
inline constexpr int32_t kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2;  // I/O modes
inline constexpr int32_t kCanAutomate = 1 << 0, kIsReadOnly = 1 << 1, kIsWrapAround = 1 << 2,
                         kIsList = 1 << 3, kIsHidden = 1 << 4, kIsProgramChange = 1 << 15,
                         kIsBypass = 1 << 16;
inline constexpr ParamID kNoParamId = 0xFFFFFFFF;
inline constexpr int32_t kRootUnitId = 0, kNoParentUnitId = -1, kNoProgramListId = -1;
// Bits for IComponentHandler::restartComponent, which can be combined: both together are 8 | 4 =
// 12.
inline constexpr int32_t kLatencyChanged = 1 << 3, kParamValuesChanged = 1 << 2;
// Special answers of getTailSamples, which is otherwise a count of samples.
inline constexpr uint32_t kNoTail = 0, kInfiniteTail = 0xFFFFFFFF;
// Values of Event::type; the first four have a union member in Event.
inline constexpr uint16_t kNoteOnEvent = 0, kNoteOffEvent = 1, kDataEvent = 2,
                          kPolyPressureEvent = 3, kNoteExpressionValueEvent = 4,
                          kNoteExpressionTextEvent = 5, kChordEvent = 6, kScaleEvent = 7,
                          kLegacyMidiCcOutEvent = 65535;
inline constexpr uint32_t kMidiSysEx = 0;  // DataEvent::type

// IEditController::createView's view type and IPlugView's X11 platform type.
inline constexpr const char* kEditorViewType = "editor";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// IBStream::seek modes.
inline constexpr int32_t kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2;

// Speakers (bits of a SpeakerArrangement) and the arrangements built from them.
inline constexpr SpeakerArrangement kSpeakerL = 1 << 0, kSpeakerR = 1 << 1, kSpeakerC = 1 << 2,
                                    kSpeakerLfe = 1 << 3, kSpeakerLs = 1 << 4, kSpeakerRs = 1 << 5,
                                    kSpeakerSl = 1 << 9, kSpeakerSr = 1 << 10, kSpeakerM = 1 << 19;
// An arrangement has one channel per bit, in rising bit order: k51 is 0x3F, six channels with the
// centre third and the LFE fourth, and k71Music is 0x63F, eight channels. kMono has a speaker bit
// of its own, so a bus with kSpeakerL alone also has one channel but does not compare equal to it.
inline constexpr SpeakerArrangement kEmpty = 0, kMono = kSpeakerM, kStereo = kSpeakerL | kSpeakerR,
                                    k40Music = kStereo | kSpeakerLs | kSpeakerRs,
                                    k50 = k40Music | kSpeakerC, k51 = k50 | kSpeakerLfe,
                                    k70Music = k50 | kSpeakerSl | kSpeakerSr,
                                    k71Music = k70Music | kSpeakerLfe;

// ProcessContext::state bits; sampleRate and projectTimeSamples are always valid.
inline constexpr uint32_t kPlaying = 1 << 1, kCycleActive = 1 << 2, kRecording = 1 << 3,
                          kSystemTimeValid = 1 << 8, kProjectTimeMusicValid = 1 << 9,
                          kTempoValid = 1 << 10, kBarPositionValid = 1 << 11, kCycleValid = 1 << 12,
                          kTimeSigValid = 1 << 13, kSmpteValid = 1 << 14, kClockValid = 1 << 15,
                          kContTimeValid = 1 << 17, kChordValid = 1 << 18;

// MIDI controller numbers of IMidiMapping: the 128 controllers, then aftertouch and pitch bend.
inline constexpr int16_t kAfterTouch = 128, kPitchBend = 129, kCountCtrlNumber = 130;
inline constexpr int16_t kMidiChannelCount = 16;

// Virtual key codes of IPlugView::onKeyDown/onKeyUp (0: the character alone).
inline constexpr int16_t kKeyBack = 1, kKeyTab = 2, kKeyClear = 3, kKeyReturn = 4, kKeyPause = 5,
                         kKeyEscape = 6, kKeySpace = 7, kKeyNext = 8, kKeyEnd = 9, kKeyHome = 10,
                         kKeyLeft = 11, kKeyUp = 12, kKeyRight = 13, kKeyDown = 14, kKeyPageUp = 15,
                         kKeyPageDown = 16, kKeySelect = 17, kKeyPrint = 18, kKeyEnter = 19,
                         kKeySnapshot = 20, kKeyInsert = 21, kKeyDelete = 22, kKeyHelp = 23,
                         kKeyNumpad0 = 24, kKeyNumpad9 = 33, kKeyMultiply = 34, kKeyAdd = 35,
                         kKeySeparator = 36, kKeySubtract = 37, kKeyDecimal = 38, kKeyDivide = 39;
// Codes from here on stand for the ASCII characters from '0' on.
inline constexpr int16_t kFirstAsciiKey = 128;
// Modifier bits of the same calls.
inline constexpr int16_t kShiftKey = 1 << 0, kAlternateKey = 1 << 1, kCommandKey = 1 << 2,
                         kControlKey = 1 << 3;

// ---- interface tables ----------------------------------------------------
// Each interface is a record whose first member is its table; `self` is that record.

#define VST3_FUNKNOWN(T)                                               \
  tresult (*queryInterface)(T * self, const uint8_t* iid, void** obj); \
  uint32_t (*addRef)(T * self);                                        \
  uint32_t (*release)(T * self);

// The tables below all open with these three slots, so a pointer to one of the interfaces can be
// used as an FUnknown. A pointer obtained from queryInterface owns a reference, which its holder
// gives back with release. The record is declared before its table because the table's functions
// take it as self.
struct FUnknown;
struct FUnknownVtbl {
  VST3_FUNKNOWN(FUnknown)
};
struct FUnknown {
  const FUnknownVtbl* vtbl;
};

// The factory's own slots, after FUnknown's; the later generations nest, each table beginning
// with the whole table of the one before.
#define VST3_PLUGIN_FACTORY(T)                                         \
  tresult (*getFactoryInfo)(T * self, PFactoryInfo * info);            \
  int32_t (*countClasses)(T * self);                                   \
  tresult (*getClassInfo)(T * self, int32_t index, PClassInfo * info); \
  tresult (*createInstance)(T * self, const char* cid, const char* iid, void** obj);
// getClassInfo2 must stay right after createInstance: slots 0 to 2 are FUnknown's, 3 to 6 the
// first factory's, and this is slot 7, 56 bytes into the table. A slot put in between would shift
// those after it.
#define VST3_PLUGIN_FACTORY2(T) \
  VST3_PLUGIN_FACTORY(T)        \
  tresult (*getClassInfo2)(T * self, int32_t index, PClassInfo2 * info);

struct IPluginFactory;
struct IPluginFactoryVtbl {
  VST3_FUNKNOWN(IPluginFactory)
  VST3_PLUGIN_FACTORY(IPluginFactory)
};
struct IPluginFactory {
  const IPluginFactoryVtbl* vtbl;
};

struct IPluginFactory2;
struct IPluginFactory2Vtbl {
  VST3_FUNKNOWN(IPluginFactory2)
  VST3_PLUGIN_FACTORY2(IPluginFactory2)
};
struct IPluginFactory2 {
  const IPluginFactory2Vtbl* vtbl;
};

// As its table begins with the slots of both earlier factories, one object can answer all three
// IDs with the same pointer.
struct IPluginFactory3;
struct IPluginFactory3Vtbl {
  VST3_FUNKNOWN(IPluginFactory3)
  VST3_PLUGIN_FACTORY2(IPluginFactory3)
  tresult (*getClassInfoUnicode)(IPluginFactory3* self, int32_t index, PClassInfoW* info);
  tresult (*setHostContext)(IPluginFactory3* self, FUnknown* context);
};
struct IPluginFactory3 {
  const IPluginFactory3Vtbl* vtbl;
};

struct IBStream;
// read and write can move fewer bytes than asked and report the count through their last argument,
// so success alone does not mean that the whole buffer was handled.
struct IBStreamVtbl {
  VST3_FUNKNOWN(IBStream)
  tresult (*read)(IBStream* self, void* buffer, int32_t numBytes, int32_t* numBytesRead);
  tresult (*write)(IBStream* self, void* buffer, int32_t numBytes, int32_t* numBytesWritten);
  tresult (*seek)(IBStream* self, int64_t pos, int32_t mode, int64_t* result);
  tresult (*tell)(IBStream* self, int64_t* pos);
};
struct IBStream {
  const IBStreamVtbl* vtbl;
};

struct IComponent;
// The host calls initialize first and terminate last, with setActive(1) and setActive(0) around
// processing. type and dir take kAudio or kEvent and kInput or kOutput. getControllerClassId
// writes 16 bytes to classId, naming the class to create as the edit controller.
struct IComponentVtbl {
  VST3_FUNKNOWN(IComponent)
  tresult (*initialize)(IComponent* self, FUnknown* context);
  tresult (*terminate)(IComponent* self);
  tresult (*getControllerClassId)(IComponent* self, uint8_t* classId);
  tresult (*setIoMode)(IComponent* self, int32_t mode);
  int32_t (*getBusCount)(IComponent* self, int32_t type, int32_t dir);
  tresult (*getBusInfo)(IComponent* self, int32_t type, int32_t dir, int32_t index, BusInfo* bus);
  tresult (*getRoutingInfo)(IComponent* self, RoutingInfo* inInfo, RoutingInfo* outInfo);
  tresult (*activateBus)(IComponent* self, int32_t type, int32_t dir, int32_t index, TBool state);
  tresult (*setActive)(IComponent* self, TBool state);
  tresult (*setState)(IComponent* self, IBStream* state);
  tresult (*getState)(IComponent* self, IBStream* state);
};
struct IComponent {
  const IComponentVtbl* vtbl;
};

struct IAudioProcessor;
// setupProcessing comes while the component is inactive; setActive, setProcessing and process
// follow in that order. setBusArrangements is a proposal: after a kResultFalse the host can ask
// getBusArrangement what holds instead.
struct IAudioProcessorVtbl {
  VST3_FUNKNOWN(IAudioProcessor)
  tresult (*setBusArrangements)(IAudioProcessor* self, SpeakerArrangement* inputs, int32_t numIns,
                                SpeakerArrangement* outputs, int32_t numOuts);
  tresult (*getBusArrangement)(IAudioProcessor* self, int32_t dir, int32_t index,
                               SpeakerArrangement* arr);
  tresult (*canProcessSampleSize)(IAudioProcessor* self, int32_t symbolicSampleSize);
  uint32_t (*getLatencySamples)(IAudioProcessor* self);
  tresult (*setupProcessing)(IAudioProcessor* self, ProcessSetup* setup);
  tresult (*setProcessing)(IAudioProcessor* self, TBool state);
  tresult (*process)(IAudioProcessor* self, ProcessData* data);
  uint32_t (*getTailSamples)(IAudioProcessor* self);
};
struct IAudioProcessor {
  const IAudioProcessorVtbl* vtbl;
};

struct IProcessContextRequirements;
// The answer is a mask of wanted ProcessContext members, with bits numbered differently from those
// of ProcessContext::state.
struct IProcessContextRequirementsVtbl {
  VST3_FUNKNOWN(IProcessContextRequirements)
  uint32_t (*getProcessContextRequirements)(IProcessContextRequirements* self);
};
struct IProcessContextRequirements {
  const IProcessContextRequirementsVtbl* vtbl;
};

struct IComponentHandler;
struct IPlugView;
struct IEditController;
// Values cross this interface normalized, 0 to 1, except where a conversion names the plain one:
// on a linear range of 20 to 220, 0.5 is 120. setComponentState receives the state written by the
// component, so that the controller shows the same values, while setState and getState carry the
// controller's own. getParamStringByValue writes to a String128.
struct IEditControllerVtbl {
  VST3_FUNKNOWN(IEditController)
  tresult (*initialize)(IEditController* self, FUnknown* context);
  tresult (*terminate)(IEditController* self);
  tresult (*setComponentState)(IEditController* self, IBStream* state);
  tresult (*setState)(IEditController* self, IBStream* state);
  tresult (*getState)(IEditController* self, IBStream* state);
  int32_t (*getParameterCount)(IEditController* self);
  tresult (*getParameterInfo)(IEditController* self, int32_t paramIndex, ParameterInfo* info);
  tresult (*getParamStringByValue)(IEditController* self, ParamID id, ParamValue valueNormalized,
                                   char16* string);
  tresult (*getParamValueByString)(IEditController* self, ParamID id, char16* string,
                                   ParamValue* valueNormalized);
  ParamValue (*normalizedParamToPlain)(IEditController* self, ParamID id,
                                       ParamValue valueNormalized);
  ParamValue (*plainParamToNormalized)(IEditController* self, ParamID id, ParamValue plainValue);
  ParamValue (*getParamNormalized)(IEditController* self, ParamID id);
  tresult (*setParamNormalized)(IEditController* self, ParamID id, ParamValue value);
  tresult (*setComponentHandler)(IEditController* self, IComponentHandler* handler);
  // The returned view carries a reference that the caller has to release; null means there is no
  // such view.
  IPlugView* (*createView)(IEditController* self, const char* name);
};
struct IEditController {
  const IEditControllerVtbl* vtbl;
};

struct IMidiMapping;
// Assignments are asked one at a time, which makes up to 16 * 130 = 2080 questions per bus. Only
// with kResultTrue does id name the parameter that the controller drives.
struct IMidiMappingVtbl {
  VST3_FUNKNOWN(IMidiMapping)
  tresult (*getMidiControllerAssignment)(IMidiMapping* self, int32_t busIndex, int16_t channel,
                                         int16_t midiControllerNumber, ParamID* id);
};
struct IMidiMapping {
  const IMidiMappingVtbl* vtbl;
};

struct IUnitInfo;
// getProgramListInfo takes a position below getProgramListCount, but getProgramName and the other
// program calls take the list's ID from ProgramListInfo. Confusing them goes unnoticed as long as
// the two numbers agree.
struct IUnitInfoVtbl {
  VST3_FUNKNOWN(IUnitInfo)
  int32_t (*getUnitCount)(IUnitInfo* self);
  tresult (*getUnitInfo)(IUnitInfo* self, int32_t unitIndex, UnitInfo* info);
  int32_t (*getProgramListCount)(IUnitInfo* self);
  tresult (*getProgramListInfo)(IUnitInfo* self, int32_t listIndex, ProgramListInfo* info);
  tresult (*getProgramName)(IUnitInfo* self, int32_t listId, int32_t programIndex, char16* name);
  tresult (*getProgramInfo)(IUnitInfo* self, int32_t listId, int32_t programIndex,
                            const char* attributeId, char16* attributeValue);
  tresult (*hasProgramPitchNames)(IUnitInfo* self, int32_t listId, int32_t programIndex);
  tresult (*getProgramPitchName)(IUnitInfo* self, int32_t listId, int32_t programIndex,
                                 int16_t midiPitch, char16* name);
  int32_t (*getSelectedUnit)(IUnitInfo* self);
  tresult (*selectUnit)(IUnitInfo* self, int32_t unitId);
  tresult (*getUnitByBus)(IUnitInfo* self, int32_t type, int32_t dir, int32_t busIndex,
                          int32_t channel, int32_t* unitId);
  tresult (*setUnitProgramData)(IUnitInfo* self, int32_t listOrUnitId, int32_t programIndex,
                                IBStream* data);
};
struct IUnitInfo {
  const IUnitInfoVtbl* vtbl;
};

// An edit is beginEdit, then performEdit for each new value, then endEdit, with the same ID
// throughout; the bracket lets the host record a whole drag as one gesture.
struct IComponentHandlerVtbl {
  VST3_FUNKNOWN(IComponentHandler)
  tresult (*beginEdit)(IComponentHandler* self, ParamID id);
  tresult (*performEdit)(IComponentHandler* self, ParamID id, ParamValue valueNormalized);
  tresult (*endEdit)(IComponentHandler* self, ParamID id);
  tresult (*restartComponent)(IComponentHandler* self, int32_t flags);
};
struct IComponentHandler {
  const IComponentHandlerVtbl* vtbl;
};

struct IComponentHandler2;
struct IComponentHandler2Vtbl {
  VST3_FUNKNOWN(IComponentHandler2)
  tresult (*setDirty)(IComponentHandler2* self, TBool state);
  tresult (*requestOpenEditor)(IComponentHandler2* self, const char* name);
  tresult (*startGroupEdit)(IComponentHandler2* self);
  tresult (*finishGroupEdit)(IComponentHandler2* self);
};
struct IComponentHandler2 {
  const IComponentHandler2Vtbl* vtbl;
};

struct IParamValueQueue;
// One parameter's changes within a block, as points in rising order of sampleOffset. The values
// are normalized.
struct IParamValueQueueVtbl {
  VST3_FUNKNOWN(IParamValueQueue)
  ParamID (*getParameterId)(IParamValueQueue* self);
  int32_t (*getPointCount)(IParamValueQueue* self);
  tresult (*getPoint)(IParamValueQueue* self, int32_t index, int32_t* sampleOffset,
                      ParamValue* value);
  tresult (*addPoint)(IParamValueQueue* self, int32_t sampleOffset, ParamValue value,
                      int32_t* index);
};
struct IParamValueQueue {
  const IParamValueQueueVtbl* vtbl;
};

// Holds one queue per changed parameter. getParameterData takes a position in this list, not a
// parameter ID; the ID comes from the queue's getParameterId. The queues belong to this object, so
// the caller does not release them.
struct IParameterChangesVtbl {
  VST3_FUNKNOWN(IParameterChanges)
  int32_t (*getParameterCount)(IParameterChanges* self);
  IParamValueQueue* (*getParameterData)(IParameterChanges* self, int32_t index);
  IParamValueQueue* (*addParameterData)(IParameterChanges* self, const ParamID* id, int32_t* index);
};
struct IParameterChanges {
  const IParameterChangesVtbl* vtbl;
};

struct IEventListVtbl {
  VST3_FUNKNOWN(IEventList)
  int32_t (*getEventCount)(IEventList* self);
  tresult (*getEvent)(IEventList* self, int32_t index, Event* e);
  tresult (*addEvent)(IEventList* self, Event* e);
};
struct IEventList {
  const IEventListVtbl* vtbl;
};

struct IPlugFrame;
// For kPlatformTypeX11EmbedWindowID, the parent given to attached is the window's number carried
// in a pointer, not an address to follow. removed has to come before that window goes away.
// checkSizeConstraint adjusts rect in place to a size the view accepts.
struct IPlugViewVtbl {
  VST3_FUNKNOWN(IPlugView)
  tresult (*isPlatformTypeSupported)(IPlugView* self, const char* type);
  tresult (*attached)(IPlugView* self, void* parent, const char* type);
  tresult (*removed)(IPlugView* self);
  tresult (*onWheel)(IPlugView* self, float distance);
  tresult (*onKeyDown)(IPlugView* self, char16 key, int16_t keyCode, int16_t modifiers);
  tresult (*onKeyUp)(IPlugView* self, char16 key, int16_t keyCode, int16_t modifiers);
  tresult (*getSize)(IPlugView* self, ViewRect* size);
  tresult (*onSize)(IPlugView* self, ViewRect* newSize);
  tresult (*onFocus)(IPlugView* self, TBool state);
  tresult (*setFrame)(IPlugView* self, IPlugFrame* frame);
  tresult (*canResize)(IPlugView* self);
  tresult (*checkSizeConstraint)(IPlugView* self, ViewRect* rect);
};
struct IPlugView {
  const IPlugViewVtbl* vtbl;
};

struct IPlugViewContentScaleSupport;
struct IPlugViewContentScaleSupportVtbl {
  VST3_FUNKNOWN(IPlugViewContentScaleSupport)
  tresult (*setContentScaleFactor)(IPlugViewContentScaleSupport* self, float factor);
};
struct IPlugViewContentScaleSupport {
  const IPlugViewContentScaleSupportVtbl* vtbl;
};

// Resizing that starts in the plug-in: the view calls resizeView on the frame it got through
// setFrame, and the host resizes its window and answers with onSize on the view.
struct IPlugFrameVtbl {
  VST3_FUNKNOWN(IPlugFrame)
  tresult (*resizeView)(IPlugFrame* self, IPlugView* view, ViewRect* newSize);
};
struct IPlugFrame {
  const IPlugFrameVtbl* vtbl;
};

struct ITimerHandler;
struct ITimerHandlerVtbl {
  VST3_FUNKNOWN(ITimerHandler)
  void (*onTimer)(ITimerHandler* self);
};
struct ITimerHandler {
  const ITimerHandlerVtbl* vtbl;
};

struct IEventHandler;
struct IEventHandlerVtbl {
  VST3_FUNKNOWN(IEventHandler)
  void (*onFDIsSet)(IEventHandler* self, int fd);
};
struct IEventHandler {
  const IEventHandlerVtbl* vtbl;
};

struct IRunLoop;
// The host owns the event loop on Linux, so a plug-in's editor registers its descriptors and
// timers here instead of running a loop itself. A handler has to be unregistered before it is
// destroyed, or the loop would call into freed memory.
struct IRunLoopVtbl {
  VST3_FUNKNOWN(IRunLoop)
  tresult (*registerEventHandler)(IRunLoop* self, IEventHandler* handler, int fd);
  tresult (*unregisterEventHandler)(IRunLoop* self, IEventHandler* handler);
  tresult (*registerTimer)(IRunLoop* self, ITimerHandler* handler, uint64_t milliseconds);
  tresult (*unregisterTimer)(IRunLoop* self, ITimerHandler* handler);
};
struct IRunLoop {
  const IRunLoopVtbl* vtbl;
};

struct IHostApplication;
// The context given to initialize can be queried for this interface. getName writes to a
// String128, so name needs room for 128 units.
struct IHostApplicationVtbl {
  VST3_FUNKNOWN(IHostApplication)
  tresult (*getName)(IHostApplication* self, char16* name);
  tresult (*createInstance)(IHostApplication* self, uint8_t* cid, uint8_t* iid, void** obj);
};
struct IHostApplication {
  const IHostApplicationVtbl* vtbl;
};

#undef VST3_FUNKNOWN
#undef VST3_PLUGIN_FACTORY
#undef VST3_PLUGIN_FACTORY2

// The module's exports.
using GetPluginFactoryProc = IPluginFactory* (*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

}  // namespace vst3

// inline lets several sources include this header without clashing definitions at link time.
// Comparing single bytes also works where raw is not aligned for wider reads.
inline bool vst3::sameIID(const void* raw, const IID& id) {
  if (!raw) return false;
  const uint8_t* p = static_cast<const uint8_t*>(raw);
  for (int i = 0; i < 16; ++i)
    if (p[i] != id.bytes[i]) return false;
  return true;
}
// NOLINTEND(readability-identifier-naming)
