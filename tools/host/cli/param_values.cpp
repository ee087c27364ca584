/*
 * Resolves parameter settings in two stages: ResolveValue, ResolveSettings and ProgramValue only
 * compute ParamValue entries or throw, and ApplyToController then sends such entries to the
 * plug-in. ResolveSettings splits its strings and leaves the conversion to ResolveValue, while
 * ProgramValue works from the parameter list alone. A bad entry throws before the list is
 * returned, so no partial list reaches the caller.
 */
#include "cli/param_values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/report.h"
#include "hostkit/host_error.h"

namespace cli {

using hostkit::HostError;

namespace {

std::string ServedList(const std::vector<hostkit::ParamInfo>& params) {
  if (params.empty()) return "it serves no parameters yet";
  std::string s = "it serves:";
  for (const auto& p : params) s += " " + std::to_string(p.id) + " " + hostkit::Quoted(p.title);
  return s;
}

// What a parameter's texts may be, in words: its range with the unit, and the names of its
// steps.
std::string Accepted(Edition& plugin, const hostkit::ParamInfo& p) {
  // Plain values may fall as the normalized value rises, so the two ends are put in order before
  // they are shown.
  const double a = plugin.NormalizedToPlain(p.id, 0.0), b = plugin.NormalizedToPlain(p.id, 1.0);
  std::string words =
      "a number from " + NumberText(std::min(a, b)) + " to " + NumberText(std::max(a, b));
  if (!p.units.empty()) words += " with or without " + p.units;
  // Leaving here for a parameter without steps also keeps the division by step_count below away
  // from zero.
  if (p.step_count <= 0) return words + ", or with k for thousands";
  words += ", or one of";
  // step_count counts the gaps, not the values: with 2 the loop asks for the texts at 0, 0.5 and
  // 1.
  for (int32_t i = 0; i <= p.step_count; ++i)
    words += (i ? ", " : " ") + plugin.ValueText(p.id, double(i) / p.step_count);
  return words;
}

}  // namespace

ParamValue ResolveValue(Edition& plugin, const std::vector<hostkit::ParamInfo>& params,
                        std::string_view name, std::string_view value, bool normalized) {
  const hostkit::ParamInfo* p = hostkit::FindParameter(params, name);
  if (!p)
    throw HostError("the plug-in has no parameter " + hostkit::Quoted(name) + "; " +
                    ServedList(params));
  if (p->flags & vst3::kIsReadOnly)
    throw HostError("parameter " + hostkit::Quoted(p->title) + " is read-only");
  const std::string text(value);
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(text.c_str(), &end);
  // Only a string that strtod consumes whole is a number: "440 Hz" stops at the space and "1e999"
  // sets errno, so both go to the plug-in's parser. Empty text needs its own test because *end is
  // '\0' there too.
  const bool numeric = !text.empty() && *end == '\0' && errno == 0;
  double v = 0;
  if (numeric && !normalized) {
    // The plug-in clamps out-of-range plain values; refuse them instead of playing the limit.
    const double a = plugin.NormalizedToPlain(p->id, 0.0), b = plugin.NormalizedToPlain(p->id, 1.0);
    // The slack forgives rounding at the limits: a range of 0 to 20000 allows 0.00002 beyond
    // either end.
    const double lo = std::min(a, b), hi = std::max(a, b), slack = 1e-9 * std::max(1.0, hi - lo);
    // Written as a negated "inside" test so that "nan", which strtod accepts, is refused as well.
    if (!(number >= lo - slack && number <= hi + slack))
      throw HostError("value " + text + " is outside the range of " + hostkit::Quoted(p->title) +
                      " (" + NumberText(lo) + " to " + NumberText(hi) + ")");
    v = plugin.PlainToNormalized(p->id, number);
  } else if (numeric) {
    v = number;
  } else {
    const auto parsed = plugin.ValueFromText(p->id, text);
    if (!parsed)
      throw HostError("parameter " + hostkit::Quoted(p->title) + " does not accept the text " +
                      hostkit::Quoted(text) + "; it takes " + Accepted(plugin, *p));
    v = *parsed;
  }
  // Last gate for all three branches, including what the plug-in's own conversions returned. NaN
  // would pass both comparisons, hence isfinite.
  if (!std::isfinite(v) || v < 0 || v > 1)
    throw HostError("value " + text + " is outside the range of " + hostkit::Quoted(p->title) +
                    " (normalized " + NumberText(v) + ")");
  return {p->id, p->title, v};
}

std::vector<ParamValue> ResolveSettings(Edition& plugin,
                                        const std::vector<hostkit::ParamInfo>& params,
                                        const std::vector<std::string>& sets, bool normalized) {
  std::vector<ParamValue> out;
  for (const auto& s : sets) {
    // The first '=' splits, so a value may contain more of them but a title may not: "A=b=c" sets
    // A to "b=c".
    const size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0)
      throw HostError("--set " + hostkit::Quoted(s) + ": expected NAME=VALUE");
    out.push_back(ResolveValue(plugin, params, std::string_view(s).substr(0, eq),
                               std::string_view(s).substr(eq + 1), normalized));
  }
  return out;
}

// The first parameter with the program-change flag decides. With step_count 4 there are five
// programs, and index 3 becomes 0.75; with step_count 0 only index 0 passes and gives 0.
ParamValue ProgramValue(const std::vector<hostkit::ParamInfo>& params, long index) {
  for (const auto& p : params) {
    if (!(p.flags & vst3::kIsProgramChange)) continue;
    if (index < 0 || index > p.step_count)
      throw HostError("program " + std::to_string(index) + " does not exist; the plug-in has " +
                      std::to_string(p.step_count + 1) + " (0.." + std::to_string(p.step_count) +
                      ")");
    return {p.id, p.title, p.step_count > 0 ? double(index) / double(p.step_count) : 0.0};
  }
  throw HostError("the plug-in serves no program-change parameter; " + ServedList(params));
}

void ApplyToController(Edition& plugin, const std::vector<ParamValue>& values) {
  for (const auto& v : values) plugin.SetNormalized(v.id, v.normalized);
}

}  // namespace cli
