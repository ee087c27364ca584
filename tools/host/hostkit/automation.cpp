/*
 * Turns automation text into checked lines and hands time-ordered points to the audio loop block
 * by block. Parsing stops at the first bad line with an error that quotes it. The schedule sorts
 * its points once and then only moves a cursor forward, so blocks have to be requested in rising
 * order.
 */
#include "hostkit/automation.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "hostkit/host_error.h"

namespace hostkit {
namespace {

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  std::string f;
  while (in >> f) out.push_back(f);
  return out;
}

}  // namespace

std::string AutomationLine::Where() const {
  return "automation line " + std::to_string(line_number) + " " + Quoted(text);
}

std::vector<AutomationLine> ParseAutomation(std::string_view text) {
  std::vector<AutomationLine> out;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view written = text.substr(pos, end - pos);
    if (!written.empty() && written.back() == '\r') written.remove_suffix(1);  // CR LF
    AutomationLine line;
    line.line_number = ++number;
    line.text = written;
    pos = end + 1;
    // The comment is cut off for splitting only; line.text keeps it, so error messages show the
    // line as written.
    const std::vector<std::string> f =
        Fields(std::string_view(line.text).substr(0, line.text.find('#')));
    if (f.empty()) continue;
    const std::string where = line.Where() + ": ";
    if (f.size() < 3) throw HostError(where + "expected \"time_seconds parameter value\"");
    char* stop = nullptr;
    errno = 0;
    line.seconds = std::strtod(f[0].c_str(), &stop);
    // The whole field must be used up, so "0.5s" is refused, as are "inf", "nan" and values out of
    // range for a double.
    if (*stop != '\0' || errno != 0 || !std::isfinite(line.seconds) || line.seconds < 0)
      throw HostError(where + "time " + Quoted(f[0]) + " is not a number of seconds >= 0");
    line.parameter = f[1];
    // For "0.5 Filter Cutoff 20" the parameter is "Filter Cutoff" and the value "20". Several
    // blanks inside a title become one.
    for (size_t i = 2; i + 1 < f.size(); ++i) line.parameter += " " + f[i];
    line.value = f.back();
    out.push_back(std::move(line));
    if (end == text.size()) break;
  }
  return out;
}

int64_t FrameAt(double seconds, double sample_rate) {
  return std::llround(seconds * sample_rate);
}

AutomationSchedule::AutomationSchedule(std::vector<AutomationPoint> points)
    : points_(std::move(points)) {
  std::stable_sort(
      points_.begin(), points_.end(),
      [](const AutomationPoint& a, const AutomationPoint& b) { return a.frame < b.frame; });
}

std::span<const AutomationPoint> AutomationSchedule::TakeBlock(int64_t start, int32_t frames) {
  // The end is exclusive: with start 0 and 512 frames, a point at frame 512 waits for the next
  // block. The returned span refers to points_, so it is valid only while the schedule lives.
  const size_t first = next_;
  while (next_ < points_.size() && points_[next_].frame < start + frames) ++next_;
  return std::span(points_).subspan(first, next_ - first);
}

}  // namespace hostkit
