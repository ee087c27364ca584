/*
 * Follows automation from text to audio blocks. Parsing turns lines into time, parameter and
 * value, still as text; FrameAt turns a time into a frame; the schedule orders the points by frame
 * and hands them out block by block. A malformed line fails with a message that starts with its
 * number and its quoted text.
 */
#include "hostkit/automation.h"

#include <gtest/gtest.h>

#include <tuple>

#include "host/helpers.h"

namespace hostkit {
namespace {

TEST(Automation, ParsesTimesTitlesWithBlanksAndValues) {
  using Fields = std::tuple<int, double, std::string, std::string>;
  std::vector<Fields> got;
  for (const AutomationLine& l : ParseAutomation("# drive sweep\n"
                                                 "0 Drive -50\n"
                                                 "\n"
                                                 "  1.25\tHPF Frequency   400  # brighter\n"
                                                 "2e0 7 -20"))
    got.emplace_back(l.line_number, l.seconds, l.parameter, l.value);
  EXPECT_EQ(
      got, (std::vector<Fields>{
               {2, 0.0, "Drive", "-50"}, {4, 1.25, "HPF Frequency", "400"}, {5, 2.0, "7", "-20"}}));
}

TEST(Automation, RejectsMalformedLinesNamingThem) {
  // A plain number parser may accept nan and inf, so they are listed beside the broken forms.
  for (const char* bad : {"Drive 3", "-1 Drive 3", "1s Drive 3", "nan Drive 3", "inf Drive 3"}) {
    const std::string failure =
        FailureOf([&] { ParseAutomation(std::string("0 Bias 1\r\n") + bad + "\r\n"); });
    const std::string where = std::string("automation line 2 \"") + bad + "\": ";
    // rfind from position 0 tests for a prefix. The carriage return must not show up in the quoted
    // line.
    EXPECT_EQ(failure.rfind(where, 0), 0u) << bad << ": " << failure;
  }
}

// The line is shown as written, with what a terminal would not show escaped.
TEST(Automation, ErrorsQuoteTheLineWithControlBytesEscaped) {
  EXPECT_EQ(FailureOf([] { ParseAutomation("0.5\tDrive\x01\"3\\\x7f\n"); }),
            "automation line 1 \"0.5\\tDrive\\x01\\\"3\\\\\\x7f\": expected "
            "\"time_seconds parameter value\"");
  EXPECT_EQ(FailureOf([] { ParseAutomation("soon\x1b[2J Drive 3"); }),
            "automation line 1 \"soon\\x1b[2J Drive 3\": time \"soon\\x1b[2J\" is not a number "
            "of seconds >= 0");
}

// Times are rounded, not cut: 0.504 frames gives 1, where cutting would give 0.
TEST(Automation, TimesFallOnTheNearestFrame) {
  EXPECT_EQ(FrameAt(0.5, 48000), 24000);
  EXPECT_EQ(FrameAt(1.0 / 3.0, 44100), 14700);
  EXPECT_EQ(FrameAt(0.0000104, 48000), 0);  // 0.4992 frames
  EXPECT_EQ(FrameAt(0.0000105, 48000), 1);  // 0.504 frames
}

// Frames of the points each block takes.
std::vector<int64_t> FramesOf(std::span<const AutomationPoint> points) {
  std::vector<int64_t> frames;
  for (const AutomationPoint& p : points) frames.push_back(p.frame);
  return frames;
}

TEST(Automation, EachBlockTakesThePointsItHoldsInOrder) {
  // Given out of order, to show that the schedule sorts them.
  AutomationSchedule s({{1000, 1, 0.6},
                        {0, 1, 0.1},
                        {512, 1, 0.3},
                        {511, 1, 0.2},
                        {1000, 2, 0.5},
                        {1000, 1, 0.7},  // same frame: kept after the earlier points
                        {1100, 2, 0.9}});
  using F = std::vector<int64_t>;
  // A block holds its start but not its end: frame 511 belongs to the first block and 512 to the
  // second.
  EXPECT_EQ(FramesOf(s.TakeBlock(0, 512)), (F{0, 511}));
  const auto second = s.TakeBlock(512, 512);
  EXPECT_EQ(FramesOf(second), (F{512, 1000, 1000, 1000}));
  // The three points on frame 1000 keep the order they were given in, across parameters too, so
  // 0.7 comes last and is the value that stays for parameter 1.
  EXPECT_EQ(second[1].normalized, 0.6);
  EXPECT_EQ(second[2].id, 2u);
  EXPECT_EQ(second[3].normalized, 0.7);
  EXPECT_EQ(s.Remaining(), 1u);
  EXPECT_TRUE(s.TakeBlock(1024, 76).empty()) << "a short last block ends before frame 1100";
  EXPECT_EQ(FramesOf(s.TakeBlock(1100, 10)), (F{1100}));
  EXPECT_EQ(s.Remaining(), 0u);
}

}  // namespace
}  // namespace hostkit
