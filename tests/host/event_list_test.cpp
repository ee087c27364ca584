/*
 * Checks the list of note events a host passes to a plug-in, filled by its own helpers or through
 * the interface. It has a fixed capacity, hands out copies, and refuses bad arguments without
 * touching the caller's record.
 */
#include "hostkit/event_list.h"

#include <gtest/gtest.h>

namespace hostkit {
namespace {

TEST(EventList, KeepsCopiesInOrderUpToItsCapacity) {
  EventList list(2);
  vst3::IEventList* i = list.Iface();
  ASSERT_EQ(list.AddNoteOn(12, 3, 64, 0.5f, 9), vst3::kResultOk);
  vst3::Event off{};
  off.type = vst3::kNoteOffEvent;
  off.sampleOffset = 40;
  off.noteOff.pitch = 64;
  ASSERT_EQ(i->vtbl->addEvent(i, &off), vst3::kResultOk);
  off.sampleOffset = 41;  // the list holds its own copy
  // The capacity of 2 is used up by the note on and the first note off, so a third event is turned
  // away and the stored ones stay.
  EXPECT_EQ(i->vtbl->addEvent(i, &off), vst3::kResultFalse);
  ASSERT_EQ(i->vtbl->getEventCount(i), 2);

  vst3::Event e{};
  ASSERT_EQ(i->vtbl->getEvent(i, 0, &e), vst3::kResultOk);
  EXPECT_EQ(e.type, vst3::kNoteOnEvent);
  EXPECT_EQ(e.sampleOffset, 12);
  EXPECT_EQ(e.noteOn.channel, 3);
  EXPECT_EQ(e.noteOn.pitch, 64);
  EXPECT_EQ(e.noteOn.velocity, 0.5f);
  EXPECT_EQ(e.noteOn.noteId, 9);
  ASSERT_EQ(i->vtbl->getEvent(i, 1, &e), vst3::kResultOk);
  EXPECT_EQ(e.type, vst3::kNoteOffEvent);
  EXPECT_EQ(e.sampleOffset, 40);
}

TEST(EventList, BadIndicesAndNullRecordsAreRefused) {
  EventList list(4);
  vst3::IEventList* i = list.Iface();
  ASSERT_EQ(list.AddNoteOff(0, 0, 60, 0.0f), vst3::kResultOk);
  vst3::Event e{};
  // A marker value: it must still be there after both refused reads.
  e.sampleOffset = -5;
  EXPECT_EQ(i->vtbl->getEvent(i, 1, &e), vst3::kInvalidArgument);
  EXPECT_EQ(i->vtbl->getEvent(i, -1, &e), vst3::kInvalidArgument);
  EXPECT_EQ(e.sampleOffset, -5);
  EXPECT_EQ(i->vtbl->getEvent(i, 0, nullptr), vst3::kInvalidArgument);
  EXPECT_EQ(i->vtbl->addEvent(i, nullptr), vst3::kInvalidArgument);
  list.clear();
  EXPECT_EQ(i->vtbl->getEventCount(i), 0);
  // Index 0 was valid before the list was cleared, so the bound follows the current count and not
  // the capacity.
  EXPECT_EQ(i->vtbl->getEvent(i, 0, &e), vst3::kInvalidArgument);
}

}  // namespace
}  // namespace hostkit
