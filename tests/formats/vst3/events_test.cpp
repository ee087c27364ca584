// The host's event records and the framework's MIDI events.
#include "formats/vst3/events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace vst3::wrapper {
namespace {

using heddle::midi::EventType;

// Any type other than note-off is written through the note-on fields. The unsupported types in the
// table below therefore carry ordinary note data, and only their type can be the reason for
// refusing them.
Event HostNote(uint16_t type, int32_t offset, int16_t channel, int16_t pitch, float velocity) {
  Event r;
  // Clears the whole record, including union bytes and padding that the assignments below do not
  // reach.
  std::memset(&r, 0, sizeof r);
  r.type = type;
  r.sampleOffset = offset;
  if (type == kNoteOffEvent) {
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

heddle::midi::Event Note(EventType type, int32_t offset, uint8_t channel, uint8_t pitch,
                         uint8_t velocity) {
  heddle::midi::Event e;
  e.type = type;
  e.offset = offset;
  e.channel = channel;
  e.data1 = pitch;
  e.data2 = velocity;
  return e;
}

// The velocity is multiplied by 127, rounded with halves going away from zero, and limited to 0 to
// 127; NaN becomes 0. For example, 1.7 gives 215.9 and ends at 127, while -0.5 gives -63.5 and
// ends at 0.
TEST(Convert, VelocityToMidi) {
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

// Channel and pitch are cut to their low eight bits, not limited to the MIDI range: 300 becomes
// 300 - 256 = 44 and -1 becomes 255. A negative offset passes through unchanged, and a note-on
// with velocity 0 stays a note-on.
TEST(Convert, HostEventTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Event in;
    std::optional<heddle::midi::Event> out;
  } cases[] = {
      {HostNote(kNoteOnEvent, 12, 0, 60, 0.5f), Note(EventType::kNoteOn, 12, 0, 60, 64)},
      {HostNote(kNoteOnEvent, 0, 1, 61, 0.0f), Note(EventType::kNoteOn, 0, 1, 61, 0)},
      {HostNote(kNoteOnEvent, 0, 300, 60, 1.0f), Note(EventType::kNoteOn, 0, 44, 60, 127)},
      {HostNote(kNoteOnEvent, 0, 2, 300, nan), Note(EventType::kNoteOn, 0, 2, 44, 0)},
      {HostNote(kNoteOnEvent, 0, -1, -1, 2.0f), Note(EventType::kNoteOn, 0, 255, 255, 127)},
      {HostNote(kNoteOnEvent, -5, 3, 64, -0.5f), Note(EventType::kNoteOn, -5, 3, 64, 0)},
      {HostNote(kNoteOffEvent, 700, 15, 127, 0.25f), Note(EventType::kNoteOff, 700, 15, 127, 32)},
      {HostNote(kNoteOffEvent, 1, 0, 0, nan), Note(EventType::kNoteOff, 1, 0, 0, 0)},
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
    const std::optional<heddle::midi::Event> got = ConvertEvent(c.in);
    ASSERT_EQ(got.has_value(), c.out.has_value()) << "host type " << c.in.type;
    // Both sides are empty here, because the assertion above has already compared their presence.
    if (!got) continue;
    EXPECT_EQ(got->type, c.out->type);
    EXPECT_EQ(got->offset, c.out->offset);
    EXPECT_EQ(got->channel, c.out->channel);
    EXPECT_EQ(got->data1, c.out->data1);
    EXPECT_EQ(got->data2, c.out->data2) << "velocity";
    EXPECT_TRUE(got->sys_ex.empty());
  }
}

// The output record is checked byte for byte against the host's layout, written out here by
// offset rather than through the record's fields.
TEST(Convert, OutputNoteRecordBytes) {
  // Copies as many bytes as the value's type has, so the braced types at the calls set each
  // field's width; a plain int would overwrite the field next to it.
  auto put = [](unsigned char* bytes, size_t at, auto v) { std::memcpy(bytes + at, &v, sizeof v); };
  // Divided as double and then narrowed. The records are compared bit by bit, so even a difference
  // in the last place would fail.
  const float vel100 = static_cast<float>(100 / 127.0);

  // Bytes that are not written below are expected to be zero, so stray data in unused fields or
  // padding also fails the comparison.
  unsigned char on[48] = {};
  put(on, 4, int32_t{266});
  put(on, 18, uint16_t{0});
  put(on, 24, int16_t{3});
  put(on, 26, int16_t{60});
  put(on, 32, vel100);
  put(on, 40, int32_t{-1});
  // The offset passed as an argument is the one recorded: 266 is expected, not the event's own 10.
  Event r = OutputNoteRecord(266, Note(EventType::kNoteOn, 10, 3, 60, 100));
  EXPECT_EQ(std::memcmp(&r, on, 48), 0);

  unsigned char off[48] = {};
  put(off, 4, int32_t{7});
  put(off, 18, uint16_t{1});
  put(off, 24, int16_t{15});
  put(off, 26, int16_t{127});
  // Note-off has its own layout after the pitch: velocity is at 28 and the id at 32, whereas
  // note-on has them at 32 and 40.
  put(off, 28, vel100);
  put(off, 32, int32_t{-1});
  r = OutputNoteRecord(7, Note(EventType::kNoteOff, 7, 15, 127, 100));
  EXPECT_EQ(std::memcmp(&r, off, 48), 0);

  // The ends of the range must be exact, 127 giving 1.0 and 0 giving 0.0, with no tolerance.
  EXPECT_EQ(OutputNoteRecord(0, Note(EventType::kNoteOn, 0, 0, 0, 127)).noteOn.velocity, 1.0f);
  EXPECT_EQ(OutputNoteRecord(0, Note(EventType::kNoteOff, 0, 0, 0, 0)).noteOff.velocity, 0.0f);
}

}  // namespace
}  // namespace vst3::wrapper
