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
  for (const char* bad : {"Drive 3", "-1 Drive 3", "1s Drive 3", "nan Drive 3", "inf Drive 3"}) {
    const std::string failure =
        FailureOf([&] { ParseAutomation(std::string("0 Bias 1\r\n") + bad + "\r\n"); });
    const std::string where = std::string("automation line 2 \"") + bad + "\": ";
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

TEST(Automation, TimesFallOnTheNearestFrame) {
  EXPECT_EQ(FrameAt(0.5, 48000), 24000);
  EXPECT_EQ(FrameAt(1.0 / 3.0, 44100), 14700);
  EXPECT_EQ(FrameAt(0.0000104, 48000), 0);  // 0.4992 frames
  EXPECT_EQ(FrameAt(0.0000105, 48000), 1);  // 0.504 frames
}

TEST(Automation, PointsLandAtTheirOffsetInTheBlockThatHoldsThem) {
  AutomationSchedule s({{1000, 1, 0.6},
                        {0, 1, 0.1},
                        {512, 1, 0.3},
                        {511, 1, 0.2},
                        {1000, 2, 0.5},
                        {1000, 1, 0.7},  // same frame and parameter: the later value wins
                        {1100, 2, 0.9}});
  ParameterChanges c(4, 512);
  const auto points_of = [&](int32_t q) { return PointsOf(c.Queue(q)->Iface()); };
  using P = Points;

  ASSERT_TRUE(s.FillBlock(0, 512, c));
  ASSERT_EQ(c.ParameterCount(), 1);
  EXPECT_EQ(points_of(0), (P{{0, 0.1}, {511, 0.2}}));

  c.clear();
  ASSERT_TRUE(s.FillBlock(512, 512, c));
  ASSERT_EQ(c.ParameterCount(), 2);
  EXPECT_EQ(c.Queue(0)->ParameterId(), 1u);
  EXPECT_EQ(points_of(0), (P{{0, 0.3}, {488, 0.7}}));
  EXPECT_EQ(c.Queue(1)->ParameterId(), 2u);
  EXPECT_EQ(points_of(1), (P{{488, 0.5}}));
  EXPECT_EQ(s.Remaining(), 1u);

  c.clear();
  ASSERT_TRUE(s.FillBlock(1024, 76, c));  // a short last block ends before frame 1100
  EXPECT_EQ(c.ParameterCount(), 0);
  ASSERT_TRUE(s.FillBlock(1100, 10, c));
  EXPECT_EQ(points_of(0), (P{{0, 0.9}}));
  EXPECT_EQ(s.Remaining(), 0u);
}

TEST(Automation, ReportsPointsThatFindNoRoom) {
  AutomationSchedule s({{0, 1, 0.1}, {0, 2, 0.2}});
  ParameterChanges c(1, 4);
  EXPECT_FALSE(s.FillBlock(0, 64, c));
  EXPECT_EQ(s.Remaining(), 0u);
}

}  // namespace
}  // namespace hostkit
