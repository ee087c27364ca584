// Sample-accurate automation: points at absolute frames, handed out block by block with the
// block that contains them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/vst3/abi.h"

namespace hostkit {

// One line "time_seconds parameter value" of an automation file.
struct AutomationLine {
  int line_number = 0;
  std::string text;  // as written, without its line end
  double seconds = 0;
  std::string parameter;  // everything between the first and last field: titles may hold blanks
  std::string value;

  // Where a problem lies: automation line 3 "0.5 Drvie 20".
  std::string Where() const;
};

// Blank lines and text after '#' are ignored. Throws HostError "<Where()>: ..." for a line
// with fewer than three fields or a time that is not a number of seconds >= 0.
std::vector<AutomationLine> ParseAutomation(std::string_view text);

// The frame a time falls on, rounded to the nearest frame.
int64_t FrameAt(double seconds, double sample_rate);

struct AutomationPoint {
  int64_t frame = 0;
  vst3::ParamID id = 0;
  double normalized = 0;
};

class AutomationSchedule {
 public:
  // Points are ordered by frame; points on the same frame keep their given order.
  explicit AutomationSchedule(std::vector<AutomationPoint> points);

  // The points not yet delivered with frame < start + frames, in order; they belong at
  // offset frame - start of the block (0 for a point before `start`). Call with consecutive
  // blocks.
  std::span<const AutomationPoint> TakeBlock(int64_t start, int32_t frames);
  // Points not yet delivered.
  size_t Remaining() const { return points_.size() - next_; }

 private:
  std::vector<AutomationPoint> points_;
  size_t next_ = 0;
};

}  // namespace hostkit
