/*
 * Turns parameter data into text and prints it as an aligned table on stdout. PrintParameterTable
 * first gathers its cells as strings, partly through NumberText and ParamFlagsText, then measures
 * the columns and only then prints, since a late row may hold the widest cell.
 */
#include "cli/report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hostkit/host_error.h"

namespace cli {

std::string NumberText(double v) {
  // The longest finite result, such as "-1.79769e+308", takes 13 characters, so 32 bytes leave
  // ample room.
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

std::string ParamFlagsText(int32_t flags) {
  // Names come out in the order of this table. A bit without an entry still shows in the hex
  // number.
  static const struct {
    int32_t bit;
    const char* name;
  } kNames[] = {{vst3::kCanAutomate, "automate"}, {vst3::kIsReadOnly, "read-only"},
                {vst3::kIsWrapAround, "wrap"},    {vst3::kIsList, "list"},
                {vst3::kIsHidden, "hidden"},      {vst3::kIsProgramChange, "program"},
                {vst3::kIsBypass, "bypass"}};
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", unsigned(flags));
  std::string s = hex;
  std::string list;
  for (const auto& n : kNames)
    if (flags & n.bit) list += (list.empty() ? "" : ",") + std::string(n.name);
  return list.empty() ? s : s + " " + list;
}

namespace {

// Columns line up by characters, not bytes.
size_t DisplayWidth(const std::string& s) {
  // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character:
  // a two-byte "é" counts once.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void PrintParameterTable(Edition& plugin) {
  const std::vector<hostkit::ParamInfo> params = plugin.Parameters();
  std::vector<std::vector<std::string>> rows = {{"id", "title", "short title", "units", "steps",
                                                 "min", "max", "default", "default (0..1)", "flags",
                                                 "unit", "current"}};
  for (const auto& p : params) {
    std::string current;
    // A parameter whose current text cannot be had shows the error in its own cell, and the
    // remaining rows still print.
    try {
      current = plugin.ValueText(p.id, plugin.Normalized(p.id));
    } catch (const hostkit::HostError& e) {
      current = std::string("(") + e.what() + ")";
    }
    rows.push_back({std::to_string(p.id), p.title, p.short_title, p.units,
                    std::to_string(p.step_count), NumberText(plugin.NormalizedToPlain(p.id, 0)),
                    NumberText(plugin.NormalizedToPlain(p.id, 1)),
                    NumberText(plugin.NormalizedToPlain(p.id, p.default_normalized)),
                    NumberText(p.default_normalized), ParamFlagsText(p.flags),
                    std::to_string(p.unit_id), current});
  }
  // The header row is present even without parameters, so rows[0] exists. The data rows must keep
  // its number of cells, because widths is indexed by their columns.
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& r : rows)
    for (size_t c = 0; c < r.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(r[c]));
  for (const auto& r : rows) {
    std::string line;
    for (size_t c = 0; c < r.size(); ++c) {
      line += r[c];
      // The last column gets no padding, so lines do not end in filler blanks. The subtraction
      // cannot wrap, as widths holds the column's maximum.
      if (c + 1 < r.size()) line += std::string(widths[c] - DisplayWidth(r[c]) + 2, ' ');
    }
    std::printf("%s\n", line.c_str());
  }
  if (params.empty()) std::printf("(the plug-in serves no parameters)\n");
}

}  // namespace cli
