// MIDI events, their lists and queues, and the sub-block dispatch, with the heap counted
// throughout; one file, since the counting replaces the program's allocator.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "heddle/midi/dispatch.h"
#include "heddle/midi/event.h"
#include "heddle/midi/event_list.h"
#include "heddle/midi/queue.h"

// Every allocation and release in the program is counted while gCounting is set, so a test can
// prove that a stretch of audio-thread work touches the heap not at all.
namespace {
// Atomic because the replaced operators can run on any thread of the program.
std::atomic<bool> g_counting{false};
std::atomic<long> g_heap_calls{0};

// Returns null when memory runs out, leaving it to the caller to throw or to pass the null on.
void* CountedAlloc(std::size_t n, std::size_t align) {
  if (g_counting.load(std::memory_order_relaxed))
    g_heap_calls.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory; operator new owes its
  // caller a non-null pointer even for size zero.
  if (n == 0) n = 1;
  void* p = nullptr;
  // The operators without an alignment argument pass 0 and land here. posix_memalign accepts only
  // powers of two that are multiples of the pointer size, which holds for the larger alignments
  // left to it.
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(n);
  } else if (posix_memalign(&p, align, n) != 0) {
    // The value of p after a failed posix_memalign is not something to rely on, so it is set back
    // to null.
    p = nullptr;
  }
  return p;
}

// Deleting null touches no heap and is not counted. free takes memory from malloc and
// posix_memalign alike, so the delete operators can share this function.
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

// New and delete are replaced together, because memory taken with malloc here has to go back
// through free.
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
// The nothrow forms report failure by returning null, so they skip AllocOrThrow.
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
// free needs neither size nor alignment, so the forms that receive them ignore them.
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

// Counts heap calls from its construction to the end of its scope. The counters are global and the
// constructor resets them, so two of these must not overlap.
class HeapCounter {
 public:
  HeapCounter() {
    // Reset before counting is switched on, so calls from an earlier stretch don't leak into this
    // one.
    g_heap_calls = 0;
    g_counting = true;
  }
  ~HeapCounter() { g_counting = false; }
  long Calls() const { return g_heap_calls.load(); }
};

// Takes channel and data bytes unchecked, which lets tests build events that must be refused, such
// as channel 16 or note 128.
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
  // Sized to the queue's capacity, so the copy cannot be cut short. This allocates, so tests read
  // a HeapCounter before they call Contents.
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

// The data bytes are 61 and 62, so swapping note and velocity would show. Poly pressure has a note
// but no velocity; the other types, an unknown one included, give zero for both.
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
    EXPECT_EQ(e.Note(), c.note) << int(c.type);
    EXPECT_EQ(e.Velocity(), c.velocity) << int(c.type);
  }
}

// From offset 0, 300 - 256 gives 44. Near the limits a plain addition would overflow, which is
// undefined for signed integers, so the offset stops at the largest or smallest int32 instead.
TEST(Event, ShiftOffsetSaturates) {
  Event e = NoteOn(1, 2, 3);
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

// A sendable note gets start plus its own offset: 256 + 10 = 266. Offset 63 of 64 is the last one
// accepted. Channel 16, note 128 and velocity 128 are refused, and so is a start so large that
// adding 5 would overflow, while a note-on with velocity 0 is still sent.
TEST(Dispatch, SendableNotesAndTheirBlockOffsets) {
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
  for (const auto& c : cases)
    EXPECT_EQ(SendableNoteOffset(c.e, c.start, c.num_samples), c.sent_at)
        << int(c.e.type) << " at " << c.e.offset << " of [" << c.start << ", +" << c.num_samples
        << ")";
}

TEST(EventList, FullListDropsAndKeepsItsEvents) {
  EventList list(2);
  EXPECT_TRUE(list.Push(MakeEvent(EventType::kNoteOn, 0, 0, 1)));
  EXPECT_TRUE(list.Push(MakeEvent(EventType::kNoteOn, 0, 0, 2)));
  EXPECT_FALSE(list.Push(MakeEvent(EventType::kNoteOn, 0, 0, 3)));
  EXPECT_EQ(Serials({list.begin(), list.end()}), (std::vector<int>{1, 2}));
  // Growing the list makes room for the event that was just refused and leaves the first two in
  // place.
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
  // The reference result: events with equal offsets keep the order they arrived in. The three at
  // offset 3 have serials 1, 5 and 6 and must come out that way.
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
  // Read here because Contents, called next, allocates and would be counted.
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
  // Asking for less than the present capacity does nothing; the room never shrinks here.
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
  // One of three places is taken, so only serials 0 and 1 of the five fit. The false result
  // reports the loss, and the source queue keeps its events.
  EXPECT_FALSE(q.AppendAllEvents(dst));
  EXPECT_EQ(Serials({dst.begin(), dst.end()}), (std::vector<int>{9, 0, 1}));
  EXPECT_EQ(q.Size(), 5u);
}

// Readers always see a sorted queue while another thread inserts and clears.
TEST(EventBuffer, QueuesAreSeparate) {
  // Input and output are filled with different serials, so an event that crossed over, or a
  // reserve or clear that hit the wrong queue, would be visible.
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

TEST(Dispatch, PublishBySubBlock) {
  // The list is deliberately unsorted at its tail, where the smallest int32 follows 600; it must
  // be skipped without upsetting the events before it.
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
  // The range includes start and excludes end, and offsets are rebased to start: for 256..512, 300
  // becomes 44 and 512 is left out. An empty or reversed range publishes nothing. A negative start
  // counts as 0, so -10..1 skips the event at -1 and leaves offset 0 unchanged.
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
  // One queue serves all the cases, so each publish has to discard what the previous one left.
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

// 280 events lie in 10..290 but the queue takes 128. Offsets 10 to 137 arrive as 0 to 127; the
// later ones are dropped without touching the heap.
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

// The queue is sorted, so the note-off added fourth goes out first, at 256 + 5 = 261, and the
// note-on follows at 266. Channel 16, note 128 and the control change are not sent, yet they leave
// the queue as well.
TEST(Dispatch, DrainSendsNotesAndEmptiesQueue) {
  EventBuffer buffer;
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 10, 0, 60, 100));
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 11, 16, 60, 100));
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOn, 12, 0, 128, 100));
  buffer.AddOutputEvent(MakeEvent(EventType::kNoteOff, 5, 1, 61, 0));
  buffer.AddOutputEvent(MakeEvent(EventType::kControlChange, 6, 1, 7, 7));
  EventList drained(128);
  std::vector<std::pair<int32_t, Event>> sent;
  DrainOutputNotes(buffer, drained, 256, 256, [&](int32_t offset, const Event& e) {
    sent.push_back({offset, e});
  });
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, 261);
  EXPECT_EQ(sent[0].second.type, EventType::kNoteOff);
  EXPECT_EQ(sent[0].second.data1, 61);
  EXPECT_EQ(sent[1].first, 266);
  EXPECT_EQ(sent[1].second.type, EventType::kNoteOn);
  EXPECT_EQ(sent[1].second.data2, 100);
  EXPECT_TRUE(drained.empty());
  EXPECT_EQ(buffer.Output().Size(), 0u);
}

// One whole block as the pipeline runs it: take the block's events, then per sub-block
// publish, let a processor echo its input notes to the output, and drain. `capacity` is what
// setup reserved.
struct BlockRun {
  // All the room Run needs is taken here, so Run can be measured for heap use afterwards.
  explicit BlockRun(size_t capacity) : block(capacity), scratch(capacity), drained(capacity) {
    buffer.ReserveInputEvents(capacity);
    buffer.ReserveOutputEvents(capacity);
  }

  size_t Run(const std::vector<Event>& host, const std::vector<int32_t>& bounds) {
    block.clear();
    for (const Event& e : host) block.Push(e);
    size_t sent = 0;
    // Neighbouring bounds form one sub-block, so n bounds give n - 1 of them.
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
      int32_t start = bounds[k], end = bounds[k + 1];
      PublishInputEvents(block, start, end, buffer.Input());
      scratch.clear();
      buffer.AppendInputEvents(scratch);
      // Published offsets are relative to the sub-block, and the echo keeps them so;
      // DrainOutputNotes adds start back.
      for (const Event& e : scratch) buffer.AddOutputEvent(e);
      DrainOutputNotes(buffer, drained, start, end - start, [&](int32_t offset, const Event&) {
        // Only events that land inside their own sub-block count, so a wrongly shifted offset
        // makes the total fall short.
        if (offset >= start && offset < end) ++sent;
      });
    }
    return sent;
  }

  EventBuffer buffer;
  EventList block, scratch, drained;
};

// Spreads the events evenly in ascending order: 128 events over 512 samples sit 4 apart, the last
// at 508. Channels and notes wrap within their valid ranges, so each event can be sent.
std::vector<Event> HostBlock(int count, int32_t length) {
  std::vector<Event> host;
  for (int i = 0; i < count; ++i) {
    auto offset = static_cast<int32_t>(int64_t{i} * length / count);
    host.push_back(MakeEvent(i % 2 ? EventType::kNoteOff : EventType::kNoteOn, offset,
                             static_cast<uint8_t>(i % 16), static_cast<uint8_t>(i % 128), 95));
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
    // The vectors are built before the HeapCounter starts, since building them allocates.
    std::vector<Event> host = HostBlock(c.events, 512);
    // Four sub-blocks of uneven length, one of them the single sample 256.
    std::vector<int32_t> bounds = {0, 100, 256, 257, 512};
    HeapCounter heap;
    // Three rounds, so that containers left over from an earlier block are reused under the
    // counter.
    for (int block = 0; block < 3; ++block)
      EXPECT_EQ(run.Run(host, bounds), static_cast<size_t>(c.events)) << c.events;
    EXPECT_EQ(heap.Calls(), 0) << c.events << " events per block";
  }
}

TEST(SteadyState, BeyondReservedRoomDropsWithoutHeapUse) {
  BlockRun run(EventQueue::kDefaultCapacity);
  std::vector<Event> host = HostBlock(10000, 512);
  std::vector<int32_t> bounds = {0, 512};
  HeapCounter heap;
  // The block list already refuses events beyond its 128 places, so the queues behind it never see
  // the other 9872.
  size_t sent = run.Run(host, bounds);
  EXPECT_EQ(heap.Calls(), 0);
  EXPECT_EQ(sent, 128u);
  // The kept events are exactly the host's first 128, in order.
  ASSERT_EQ(run.block.size(), 128u);
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(run.block[i].offset, host[i].offset);
    EXPECT_EQ(run.block[i].data1, i % 128);
  }
}

}  // namespace
}  // namespace heddle::midi
