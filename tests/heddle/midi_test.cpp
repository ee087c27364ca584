#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "heddle/midi/convert.h"
#include "heddle/midi/dispatch.h"
#include "heddle/midi/event.h"
#include "heddle/midi/event_list.h"
#include "heddle/midi/host_event.h"
#include "heddle/midi/queue.h"

// Every allocation and release in the program is counted while gCounting is set, so a test can
// prove that a stretch of audio-thread work touches the heap not at all.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_heap_calls{0};

void* CountedAlloc(std::size_t n, std::size_t align) {
  if (g_counting.load(std::memory_order_relaxed))
    g_heap_calls.fetch_add(1, std::memory_order_relaxed);
  if (n == 0) n = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(n);
  } else if (posix_memalign(&p, align, n) != 0) {
    p = nullptr;
  }
  return p;
}

void CountedFree(void* p) {
  if (p && g_counting.load(std::memory_order_relaxed))
    g_heap_calls.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}

void* AllocOrThrow(std::size_t n, std::size_t align) {
  if (void* p = CountedAlloc(n, align)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
  return AllocOrThrow(n, 0);
}
void* operator new[](std::size_t n) {
  return AllocOrThrow(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return AllocOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return AllocOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n, 0);
}
void operator delete(void* p) noexcept {
  CountedFree(p);
}
void operator delete[](void* p) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}

namespace heddle::midi {
namespace {

class HeapCounter {
 public:
  HeapCounter() {
    g_heap_calls = 0;
    g_counting = true;
  }
  ~HeapCounter() { g_counting = false; }
  long Calls() const { return g_heap_calls.load(); }
};

HostEvent HostNote(uint16_t type, int32_t offset, int16_t channel, int16_t pitch, float velocity) {
  HostEvent r;
  std::memset(&r, 0, sizeof r);
  r.type = type;
  r.sampleOffset = offset;
  if (type == kHostNoteOffEvent) {
    r.noteOff.channel = channel;
    r.noteOff.pitch = pitch;
    r.noteOff.velocity = velocity;
    r.noteOff.noteId = -1;
  } else {
    r.noteOn.channel = channel;
    r.noteOn.pitch = pitch;
    r.noteOn.velocity = velocity;
    r.noteOn.noteId = -1;
  }
  return r;
}

Event MakeEvent(EventType type, int32_t offset, uint8_t channel = 0, uint8_t data1 = 0,
                uint8_t data2 = 0) {
  Event e;
  e.type = type;
  e.offset = offset;
  e.channel = channel;
  e.data1 = data1;
  e.data2 = data2;
  return e;
}

std::vector<Event> Contents(const EventQueue& q) {
  EventList out(q.Capacity());
  EXPECT_TRUE(q.AppendAllEvents(out));
  return {out.begin(), out.end()};
}

// Events in a queue are told apart by data1, which the tests use as a serial number.
std::vector<int> Serials(const std::vector<Event>& events) {
  std::vector<int> out;
  for (const Event& e : events) out.push_back(e.data1);
  return out;
}

TEST(EventType, Names) {
  const char* names[] = {"NoteOff",       "NoteOn",          "PolyPressure", "ControlChange",
                         "ProgramChange", "ChannelPressure", "PitchBend",    "SysEx",
                         "Clock",         "Start",           "Stop",         "Continue",
                         "Reset",         "ActiveSensing"};
  for (int v = 0; v < 14; ++v) EXPECT_EQ(String(static_cast<EventType>(v)), names[v]) << v;
  EXPECT_EQ(String(static_cast<EventType>(14)), "EventType(14)");
  EXPECT_EQ(String(static_cast<EventType>(255)), "EventType(255)");
}

TEST(Event, StringForms) {
  const uint8_t sysex[] = {0xF0, 1, 2, 0xF7};
  Event bend = MakeEvent(EventType::kPitchBend, 7, 2, 9, 9);
  bend.bend = -8192;
  Event sx = MakeEvent(EventType::kSysEx, 0);
  sx.sys_ex = sysex;
  struct Case {
    Event e;
    const char* text;
  } cases[] = {
      {NewNoteOn(0, 60, 100), "NoteOn{ch:0, note:60, vel:100, offset:0}"},
      {MakeEvent(EventType::kNoteOff, 3, 15, 127, 0), "NoteOff{ch:15, note:127, vel:0, offset:3}"},
      {MakeEvent(EventType::kPolyPressure, 1, 1, 2, 3),
       "PolyPressure{ch:1, note:2, pressure:3, offset:1}"},
      {MakeEvent(EventType::kControlChange, 0, 4, 7, 99),
       "ControlChange{ch:4, ctrl:7, val:99, offset:0}"},
      {MakeEvent(EventType::kProgramChange, 5, 3, 12, 77),
       "ProgramChange{ch:3, prog:12, offset:5}"},
      {MakeEvent(EventType::kChannelPressure, 0, 9, 40, 1),
       "ChannelPressure{ch:9, pressure:40, offset:0}"},
      {bend, "PitchBend{ch:2, val:-8192, offset:7}"},
      {sx, "SysEx{bytes:4, offset:0}"},
      {MakeEvent(EventType::kClock, -4, 1, 2, 3), "Clock{offset:-4}"},
      {MakeEvent(EventType::kActiveSensing, 9), "ActiveSensing{offset:9}"},
      {MakeEvent(static_cast<EventType>(200), 2, 1, 1, 1), "EventType(200){offset:2}"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.e.String(), c.text);

  Event at12 = NewNoteOn(0, 60, 100);
  at12.ShiftOffset(12);
  EXPECT_EQ(at12.String(), "NoteOn{ch:0, note:60, vel:100, offset:12}");
}

TEST(Event, NoteAndVelocityDependOnType) {
  struct Case {
    EventType type;
    uint8_t note, velocity;
  } cases[] = {
      {EventType::kNoteOff, 61, 62},     {EventType::kNoteOn, 61, 62},
      {EventType::kPolyPressure, 61, 0}, {EventType::kControlChange, 0, 0},
      {EventType::kProgramChange, 0, 0}, {EventType::kPitchBend, 0, 0},
      {EventType::kSysEx, 0, 0},         {static_cast<EventType>(99), 0, 0},
  };
  for (const auto& c : cases) {
    Event e = MakeEvent(c.type, 0, 1, 61, 62);
    EXPECT_EQ(e.Note(), c.note) << String(c.type);
    EXPECT_EQ(e.Velocity(), c.velocity) << String(c.type);
  }
}

TEST(Event, ShiftOffsetSaturates) {
  Event e = NewNoteOn(1, 2, 3);
  e.ShiftOffset(300);
  e.ShiftOffset(-256);
  EXPECT_EQ(e.offset, 44);
  e.offset = std::numeric_limits<int32_t>::max() - 1;
  e.ShiftOffset(10);
  EXPECT_EQ(e.offset, std::numeric_limits<int32_t>::max());
  e.offset = std::numeric_limits<int32_t>::min() + 1;
  e.ShiftOffset(-10);
  EXPECT_EQ(e.offset, std::numeric_limits<int32_t>::min());
}

TEST(Convert, VelocityToMIDI) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    int midi;
  } cases[] = {
      {0.5f, 64},  // 63.5 rounds away from zero
      {1.0f, 127},
      {0.0f, 0},
      {-0.0f, 0},
      {100.0f / 127.0f, 100},
      {0.5f / 127.0f, 0},  // this float is just below 1/254: the exact product is below 0.5
      {std::nextafter(0.5f / 127.0f, 1.0f), 1},
      {-0.5f, 0},
      {0.49f / 127.0f, 0},
      {-0.004f, 0},  // rounds to -1
      {-1.0f, 0},
      {1.0001f, 127},
      {1.7f, 127},
      {nan, 0},
      {inf, 127},
      {-inf, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VelocityToMidi(c.v), c.midi) << c.v;
}

TEST(Convert, HostEventTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    HostEvent in;
    std::optional<Event> out;
  } cases[] = {
      {HostNote(kHostNoteOnEvent, 12, 0, 60, 0.5f), MakeEvent(EventType::kNoteOn, 12, 0, 60, 64)},
      {HostNote(kHostNoteOnEvent, 0, 1, 61, 0.0f), MakeEvent(EventType::kNoteOn, 0, 1, 61, 0)},
      {HostNote(kHostNoteOnEvent, 0, 300, 60, 1.0f), MakeEvent(EventType::kNoteOn, 0, 44, 60, 127)},
      {HostNote(kHostNoteOnEvent, 0, 2, 300, nan), MakeEvent(EventType::kNoteOn, 0, 2, 44, 0)},
      {HostNote(kHostNoteOnEvent, 0, -1, -1, 2.0f),
       MakeEvent(EventType::kNoteOn, 0, 255, 255, 127)},
      {HostNote(kHostNoteOnEvent, -5, 3, 64, -0.5f), MakeEvent(EventType::kNoteOn, -5, 3, 64, 0)},
      {HostNote(kHostNoteOffEvent, 700, 15, 127, 0.25f),
       MakeEvent(EventType::kNoteOff, 700, 15, 127, 32)},
      {HostNote(kHostNoteOffEvent, 1, 0, 0, nan), MakeEvent(EventType::kNoteOff, 1, 0, 0, 0)},
      {HostNote(2, 0, 0, 60, 1), std::nullopt},  // data
      {HostNote(3, 0, 0, 60, 1), std::nullopt},  // poly pressure
      {HostNote(4, 0, 0, 60, 1), std::nullopt},  // note expression value
      {HostNote(5, 0, 0, 60, 1), std::nullopt},  // note expression text
      {HostNote(6, 0, 0, 60, 1), std::nullopt},  // chord
      {HostNote(7, 0, 0, 60, 1), std::nullopt},  // scale
      {HostNote(65535, 0, 0, 60, 1), std::nullopt},
      {HostNote(42, 0, 0, 60, 1), std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<Event> got = ConvertEvent(c.in);
    ASSERT_EQ(got.has_value(), c.out.has_value()) << "host type " << c.in.type;
    if (!got) continue;
    EXPECT_EQ(got->String(), c.out->String());
    EXPECT_TRUE(got->sys_ex.empty());
  }
}

// The output record is checked byte for byte against the host's layout, written out here by
// offset rather than through the record's fields.
TEST(Convert, OutputNoteRecordBytes) {
  auto put = [](unsigned char* bytes, size_t at, auto v) { std::memcpy(bytes + at, &v, sizeof v); };
  const float vel100 = static_cast<float>(100 / 127.0);

  unsigned char on[48] = {};
  put(on, 4, int32_t{266});
  put(on, 18, uint16_t{0});
  put(on, 24, int16_t{3});
  put(on, 26, int16_t{60});
  put(on, 32, vel100);
  put(on, 40, int32_t{-1});
  HostEvent r = OutputNoteRecord(266, 3, 60, 100, true);
  EXPECT_EQ(std::memcmp(&r, on, 48), 0);

  unsigned char off[48] = {};
  put(off, 4, int32_t{7});
  put(off, 18, uint16_t{1});
  put(off, 24, int16_t{15});
  put(off, 26, int16_t{127});
  put(off, 28, vel100);
  put(off, 32, int32_t{-1});
  r = OutputNoteRecord(7, 15, 127, 100, false);
  EXPECT_EQ(std::memcmp(&r, off, 48), 0);

  EXPECT_EQ(OutputNoteRecord(0, 0, 0, 127, true).noteOn.velocity, 1.0f);
  EXPECT_EQ(OutputNoteRecord(0, 0, 0, 0, false).noteOff.velocity, 0.0f);
}

TEST(Convert, OutputNoteFilter) {
  Event cc = MakeEvent(EventType::kControlChange, 10, 0, 1, 1);
  struct Case {
    Event e;
    int32_t start, num_samples;
    std::optional<int32_t> sent_at;
  } cases[] = {
      {MakeEvent(EventType::kNoteOn, 10, 0, 60, 100), 256, 256, 266},
      {MakeEvent(EventType::kNoteOff, 0, 15, 127, 127), 0, 64, 0},
      {MakeEvent(EventType::kNoteOn, 63, 0, 60, 0), 0, 64, 63},
      {MakeEvent(EventType::kNoteOn, 64, 0, 60, 100), 0, 64, std::nullopt},
      {MakeEvent(EventType::kNoteOn, -1, 0, 60, 100), 256, 64, std::nullopt},
      {MakeEvent(EventType::kNoteOn, 10, 16, 60, 100), 0, 64, std::nullopt},
      {MakeEvent(EventType::kNoteOn, 10, 0, 128, 100), 0, 64, std::nullopt},
      {MakeEvent(EventType::kNoteOff, 10, 0, 60, 128), 0, 64, std::nullopt},
      {cc, 0, 64, std::nullopt},
      {MakeEvent(EventType::kPolyPressure, 10, 0, 60, 1), 0, 64, std::nullopt},
      {MakeEvent(EventType::kNoteOn, 0, 0, 60, 100), 0, 0, std::nullopt},
      {MakeEvent(EventType::kNoteOn, 5, 0, 60, 100), std::numeric_limits<int32_t>::max(), 64,
       std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<HostEvent> r = OutputNoteFor(c.e, c.start, c.num_samples);
    ASSERT_EQ(r.has_value(), c.sent_at.has_value()) << c.e.String();
    if (!r) continue;
    EXPECT_EQ(r->sampleOffset, *c.sent_at);
    EXPECT_EQ(r->type, c.e.type == EventType::kNoteOn ? kHostNoteOnEvent : kHostNoteOffEvent);
    EXPECT_EQ(r->noteOn.channel, c.e.channel);
    EXPECT_EQ(r->noteOn.pitch, c.e.data1);
  }
}

TEST(EventList, FullListDropsAndKeepsItsEvents) {
  EventList list(2);
  EXPECT_TRUE(list.Push(MakeEvent(EventType::kNoteOn, 0, 0, 1)));
  EXPECT_TRUE(list.Push(MakeEvent(EventType::kNoteOn, 0, 0, 2)));
  EXPECT_FALSE(list.Push(MakeEvent(EventType::kNoteOn, 0, 0, 3)));
  EXPECT_EQ(Serials({list.begin(), list.end()}), (std::vector<int>{1, 2}));
  list.reserve(3);
  EXPECT_EQ(Serials({list.begin(), list.end()}), (std::vector<int>{1, 2}));
  EXPECT_TRUE(list.Push(MakeEvent(EventType::kNoteOn, 0, 0, 3)));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.capacity(), 3u);
}

TEST(EventQueue, StableInsertionByOffset) {
  const int32_t offsets[] = {5, 3, 5, 0, 9, 3, 3, 7, 0, 5, -2, 9, 1};
  EventQueue q;
  std::vector<Event> expected;
  int serial = 0;
  for (int32_t o : offsets) {
    Event e = MakeEvent(EventType::kNoteOn, o, 0, static_cast<uint8_t>(serial++));
    EXPECT_TRUE(q.Add(e));
    expected.push_back(e);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Event& a, const Event& b) { return a.offset < b.offset; });
  EXPECT_EQ(Serials(Contents(q)), Serials(expected));
}

TEST(EventQueue, NewQueueRoomAndFullQueue) {
  EventQueue q;
  EXPECT_EQ(q.Size(), 0u);
  EXPECT_EQ(q.Capacity(), 128u);
  for (int i = 0; i < 128; ++i)
    ASSERT_TRUE(q.Add(MakeEvent(EventType::kNoteOn, 2 * i, 0, i % 256)));
  // Full: a late event and one that would sort to the front are both refused, nothing moves.
  HeapCounter heap;
  EXPECT_FALSE(q.Add(MakeEvent(EventType::kNoteOn, 1000, 0, 200)));
  EXPECT_FALSE(q.Add(MakeEvent(EventType::kNoteOn, -1, 0, 201)));
  EXPECT_EQ(heap.Calls(), 0);
  std::vector<Event> got = Contents(q);
  ASSERT_EQ(got.size(), 128u);
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(got[i].offset, 2 * i);
    EXPECT_EQ(got[i].data1, i);
  }
}

TEST(EventQueue, ClearKeepsCapacityReserveKeepsEvents) {
  EventQueue q;
  q.Add(MakeEvent(EventType::kNoteOn, 4, 0, 1));
  q.Add(MakeEvent(EventType::kNoteOn, 2, 0, 2));
  q.Reserve(1000);
  EXPECT_EQ(q.Capacity(), 1000u);
  EXPECT_EQ(Serials(Contents(q)), (std::vector<int>{2, 1}));
  q.Reserve(10);
  EXPECT_EQ(q.Capacity(), 1000u);
  q.Clear();
  EXPECT_EQ(q.Size(), 0u);
  EXPECT_EQ(q.Capacity(), 1000u);
}

TEST(EventQueue, AppendStopsAtFullDestination) {
  EventQueue q;
  for (int i = 0; i < 5; ++i) q.Add(MakeEvent(EventType::kNoteOn, i, 0, i));
  EventList dst(3);
  dst.Push(MakeEvent(EventType::kNoteOff, 0, 0, 9));
  EXPECT_FALSE(q.AppendAllEvents(dst));
  EXPECT_EQ(Serials({dst.begin(), dst.end()}), (std::vector<int>{9, 0, 1}));
  EXPECT_EQ(q.Size(), 5u);
}

// Readers always see a sorted queue while another thread inserts and clears.
TEST(EventQueue, ReaderSeesConsistentQueueUnderConcurrentWrites) {
  EventQueue q;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int round = 0; round < 500; ++round) {
      for (int i = 0; i < 64; ++i)
        q.Add(MakeEvent(EventType::kNoteOn, (i * 37 + round) % 50, 0, i));
      q.Clear();
    }
    done = true;
  });
  EventList snapshot(128);
  bool sorted = true;
  while (!done) {
    snapshot.clear();
    q.AppendAllEvents(snapshot);
    sorted = sorted &&
             std::is_sorted(snapshot.begin(), snapshot.end(),
                            [](const Event& a, const Event& b) { return a.offset < b.offset; });
  }
  writer.join();
  EXPECT_TRUE(sorted);
}

TEST(EventBuffer, QueuesAreSeparate) {
  EventBuffer buffer;
  buffer.AddInputEvent(MakeEvent(EventType::kNoteOn, 1, 0, 1));
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 2, 0, 2));
  buffer.ReserveOutputEvents(500);
  EXPECT_EQ(buffer.Output().Capacity(), 500u);
  EXPECT_EQ(buffer.Input().Capacity(), 128u);
  EventList got(8);
  buffer.AppendOutputEvents(got);
  EXPECT_EQ(Serials({got.begin(), got.end()}), (std::vector<int>{2}));
  buffer.ClearOutput();
  EXPECT_EQ(buffer.Output().Size(), 0u);
  EXPECT_EQ(buffer.Input().Size(), 1u);
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 2, 0, 2));
  buffer.ClearAll();
  EXPECT_EQ(buffer.Input().Size() + buffer.Output().Size(), 0u);
}

TEST(Dispatch, CollectSkipsFailedAndUnconvertibleKeepsHostOrder) {
  std::vector<HostEvent> host = {
      HostNote(kHostNoteOnEvent, 9, 0, 1, 1),  HostNote(3, 0, 0, 2, 1),  // poly pressure
      HostNote(kHostNoteOffEvent, 2, 0, 3, 1), HostNote(kHostNoteOnEvent, 2, 0, 4, 1),
      HostNote(kHostNoteOnEvent, 0, 0, 5, 1),  // its fetch fails
  };
  EventList block(16);
  block.Push(MakeEvent(EventType::kNoteOn, 0, 0, 99));  // left over from the previous block
  CollectInputEvents(block, static_cast<int32_t>(host.size()), [&](int32_t i, HostEvent& r) {
    if (i == 4) return false;
    r = host[i];
    return true;
  });
  EXPECT_EQ(Serials({block.begin(), block.end()}), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(block[1].type, EventType::kNoteOff);

  CollectInputEvents(block, -3, [](int32_t, HostEvent&) { return true; });
  EXPECT_TRUE(block.empty());
}

TEST(Dispatch, PublishBySubBlock) {
  const int32_t offsets[] = {-1,  0,   255, 256, 300,
                             300, 511, 512, 600, std::numeric_limits<int32_t>::min()};
  EventList block(16);
  int serial = 0;
  for (int32_t o : offsets)
    block.Push(MakeEvent(EventType::kNoteOn, o, 0, static_cast<uint8_t>(serial++)));
  struct Expect {
    int serial;
    int32_t offset;
  };
  struct Case {
    int32_t start, end;
    std::vector<Expect> want;
  } cases[] = {
      {0, 512, {{1, 0}, {2, 255}, {3, 256}, {4, 300}, {5, 300}, {6, 511}}},
      {0, 256, {{1, 0}, {2, 255}}},
      {256, 512, {{3, 0}, {4, 44}, {5, 44}, {6, 255}}},
      {300, 301, {{4, 0}, {5, 0}}},
      {256, 256, {}},
      {400, 300, {}},
      {-10, 1, {{1, 0}}},
      {0, 0, {}},
  };
  EventQueue q;
  q.Add(MakeEvent(EventType::kNoteOn, 0, 0, 77));  // stale events go
  for (const auto& c : cases) {
    PublishInputEvents(block, c.start, c.end, q);
    std::vector<Event> got = Contents(q);
    ASSERT_EQ(got.size(), c.want.size()) << c.start << ".." << c.end;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].data1, c.want[i].serial);
      EXPECT_EQ(got[i].offset, c.want[i].offset);
    }
  }
}

TEST(Dispatch, PublishPastQueueRoomKeepsTheFirstEvents) {
  EventList block(300);
  for (int i = 0; i < 300; ++i) block.Push(MakeEvent(EventType::kNoteOn, i, 0, i % 256));
  EventQueue q;  // room for 128
  HeapCounter heap;
  PublishInputEvents(block, 10, 290, q);
  EXPECT_EQ(heap.Calls(), 0);
  std::vector<Event> got = Contents(q);
  ASSERT_EQ(got.size(), 128u);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(got[i].offset, i);
}

TEST(Dispatch, DrainSendsNotesAndEmptiesQueue) {
  EventBuffer buffer;
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 10, 0, 60, 100));
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 11, 16, 60, 100));
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 12, 0, 128, 100));
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOff, 5, 1, 61, 0));
  buffer.AddOutputEvent(MakeEvent(EventType::kControlChange, 6, 1, 7, 7));
  EventList drained(128);
  std::vector<HostEvent> sent;
  DrainOutputNotes(buffer, drained, 256, 256, [&](const HostEvent& r) { sent.push_back(r); });
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].type, kHostNoteOffEvent);
  EXPECT_EQ(sent[0].sampleOffset, 261);
  EXPECT_EQ(sent[0].noteOff.pitch, 61);
  EXPECT_EQ(sent[1].type, kHostNoteOnEvent);
  EXPECT_EQ(sent[1].sampleOffset, 266);
  EXPECT_EQ(sent[1].noteOn.velocity, static_cast<float>(100 / 127.0));
  EXPECT_TRUE(drained.empty());
  EXPECT_EQ(buffer.Output().Size(), 0u);
}

// One whole block as the pipeline runs it: collect, then per sub-block publish, let a processor
// echo its input notes to the output, and drain. `capacity` is what setup reserved.
struct BlockRun {
  explicit BlockRun(size_t capacity) : block(capacity), scratch(capacity), drained(capacity) {
    buffer.ReserveInputEvents(capacity);
    buffer.ReserveOutputEvents(capacity);
  }

  size_t Run(const std::vector<HostEvent>& host, const std::vector<int32_t>& bounds) {
    CollectInputEvents(block, static_cast<int32_t>(host.size()), [&](int32_t i, HostEvent& r) {
      r = host[i];
      return true;
    });
    size_t sent = 0;
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
      int32_t start = bounds[k], end = bounds[k + 1];
      PublishInputEvents(block, start, end, buffer.Input());
      scratch.clear();
      buffer.AppendInputEvents(scratch);
      for (const Event& e : scratch) buffer.AddOutputEvent(e);
      DrainOutputNotes(buffer, drained, start, end - start, [&](const HostEvent& r) {
        if (r.sampleOffset >= start && r.sampleOffset < end) ++sent;
      });
    }
    return sent;
  }

  EventBuffer buffer;
  EventList block, scratch, drained;
};

std::vector<HostEvent> HostBlock(int count, int32_t length) {
  std::vector<HostEvent> host;
  for (int i = 0; i < count; ++i) {
    auto offset = static_cast<int32_t>(int64_t{i} * length / count);
    host.push_back(
        HostNote(i % 2 ? kHostNoteOffEvent : kHostNoteOnEvent, offset, i % 16, i % 128, 0.75f));
  }
  return host;
}

TEST(SteadyState, NoHeapUseWithReservedRoom) {
  struct Case {
    int events;
    size_t capacity;
  } cases[] = {{128, EventQueue::kDefaultCapacity}, {10000, 10000}};
  for (const auto& c : cases) {
    BlockRun run(c.capacity);
    std::vector<HostEvent> host = HostBlock(c.events, 512);
    std::vector<int32_t> bounds = {0, 100, 256, 257, 512};
    HeapCounter heap;
    for (int block = 0; block < 3; ++block)
      EXPECT_EQ(run.Run(host, bounds), static_cast<size_t>(c.events)) << c.events;
    EXPECT_EQ(heap.Calls(), 0) << c.events << " events per block";
  }
}

TEST(SteadyState, BeyondReservedRoomDropsWithoutHeapUse) {
  BlockRun run(EventQueue::kDefaultCapacity);
  std::vector<HostEvent> host = HostBlock(10000, 512);
  std::vector<int32_t> bounds = {0, 512};
  HeapCounter heap;
  size_t sent = run.Run(host, bounds);
  EXPECT_EQ(heap.Calls(), 0);
  EXPECT_EQ(sent, 128u);
  // The kept events are exactly the host's first 128, converted in order.
  ASSERT_EQ(run.block.size(), 128u);
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(run.block[i].offset, host[i].sampleOffset);
    EXPECT_EQ(run.block[i].data1, i % 128);
  }
}

}  // namespace
}  // namespace heddle::midi
