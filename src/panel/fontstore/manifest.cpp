/*
 * Parses a small text table of font files into entries and keeps the parsed built-in table for the
 * life of the process. ParseManifest splits the text into lines, trims each, skips blanks and
 * comments, and cuts the rest into columns. The helpers work on views into the text; the
 * characters are copied only when an entry is stored, so entries do not depend on the text staying
 * alive.
 */
#include "panel/fontstore/manifest.h"

#include <charconv>
#include <mutex>
#include <stdexcept>

namespace panel::fontstore {
namespace {

// A fixed set that ignores the locale. It includes the carriage return, so lines ending in CRLF
// parse like the others.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Fields(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    // Trailing blanks leave an empty run at the end, which this test drops: "a  b " gives just "a"
    // and "b".
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A signed decimal 64-bit integer with an optional sign, nothing else.
heddle::Result<std::int64_t> ParseInteger(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // The sign is already gone, so a second one, as in "--5", fails here, as does a sign with no
  // digits.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return heddle::Errorf("parse integer %q: invalid syntax", text);
  }
  // Accumulate as unsigned so that the most negative value parses.
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // The negative side reaches one further: 9223372036854775808 is accepted after a minus sign but
  // not without one.
  const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
  if (ec != std::errc() || end != digits.data() + digits.size() || magnitude > limit) {
    return heddle::Errorf("parse integer %q: value out of range", text);
  }
  // Negating as unsigned wraps without overflow. A magnitude of 5 becomes 2^64 - 5, which the cast
  // turns into -5.
  return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

}  // namespace

// Every line here is a comment, so parsing this text succeeds with no entries.
const std::string_view kManifestText =
    "# Font files kept outside the source tree, one per line.\n"
    "# Columns: SHA-256, size in bytes, path under the store directory named by TARNEL_FONT_STORE,"
    " staged path.\n"
    "# Read by the fontstore package; nothing in the plug-in uses the entries.\n";

heddle::Result<std::vector<Entry>> ParseManifest(std::string_view text) {
  std::vector<Entry> entries;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // The last line may have no newline: find then returns npos and min cuts it to the text size.
    // start becomes one past the size, which ends the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // text.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() != 4 || f[0].size() != 64) {
      return heddle::Errorf(
          "fontstore: manifest line %d: want SHA-256, size, store path and staged path", number);
    }
    auto size = ParseInteger(f[1]);
    if (!size) return heddle::Errorf("fontstore: manifest line %d: %v", number, size.error());
    entries.push_back({std::string(f[0]), *size, std::string(f[2]), std::string(f[3])});
  }
  return entries;
}

const std::vector<Entry>& Manifest() {
  static std::vector<Entry> entries;
  static std::once_flag once;
  std::call_once(once, [] {
    auto parsed = ParseManifest(kManifestText);
    // Throwing inside call_once leaves the flag unset, so the next call parses again.
    if (!parsed) throw std::runtime_error(parsed.error().Text());
    entries = std::move(*parsed);
  });
  return entries;
}

}  // namespace panel::fontstore
