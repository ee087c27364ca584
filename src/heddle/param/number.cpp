/*
 * Turns typed text into doubles and doubles into fixed-point text. ParseNumber checks the whole
 * spelling first and leaves the conversion to std::from_chars, while FormatFixed rounds by hand on
 * an exact decimal expansion. SplitNumber converts nothing: it cuts a leading number from what
 * follows, and that number may hold a comma, which ParseNumber rejects until the caller replaces
 * it.
 */
#include "heddle/param/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <regex>
#include <system_error>

#include "heddle/param/fold.h"

namespace heddle::param {

namespace {

// lower_word must already be lower case, since only text is folded, and only its ASCII letters.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_word[i]) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// digits [. digits] [e [sign] digits], with at least one mantissa digit.
bool IsDecimal(std::string_view s) {
  size_t i = 0, mantissa_digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissa_digits;
  }
  // Refuses "." and ".e5", while "5." and ".5" pass.
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp_start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    // from_chars would read "1e" as 1 and stop before the e, so a bare exponent is refused here.
    if (i == exp_start) return false;
  }
  return i == s.size();
}

}  // namespace

Result<double> ParseNumber(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    // from_chars takes no leading plus, so the sign comes off here and is applied to the result.
    body.remove_prefix(1);
  }
  if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity"))
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  // Equal sizes mean no sign was removed, so "-nan" is refused.
  if (body.size() == text.size() && EqualsIgnoringCase(body, "nan"))
    return std::numeric_limits<double>::quiet_NaN();
  if (!IsDecimal(body)) return Errorf("parse number %q: invalid syntax", text);

  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow by reading the text at a wider range.
    long double wide = 0;
    std::from_chars(body.data(), body.data() + body.size(), wide);
    if (wide > 1) return Errorf("parse number %q: value out of range", text);
    v = 0;
  }
  return negative ? -v : v;
}

std::string FormatFixed(double v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  // The top of 1073 leaves at least one of the 1074 decimals to decide the rounding.
  decimals = std::clamp(decimals, 0, 1073);
  // Every double has an exact expansion within 1074 decimals; cut it one digit past the
  // wanted precision so the rounding looks at true digits, not at already rounded ones.
  char buf[309 + 1 + 1074 + 16];  // largest integer part, point, every decimal
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 1074);
  std::string exact(buf, r.ptr);
  size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
  // 0.125 with two decimals has the digits 012 and the deciding digit 5, so the 2 goes up to give
  // 0.13.
  bool round_up = exact[point + 1 + decimals] >= '5';
  if (round_up) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // Every digit was a 9: 9.5 with no decimals turns 9 into 0 and gains a leading 1, giving 10.
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  std::string out = std::signbit(v) ? "-" : "";
  // Counted from the right, because a carry may have added an integer digit.
  size_t int_digits = digits.size() - decimals;
  out += digits.substr(0, int_digits);
  if (decimals > 0) out += "." + digits.substr(int_digits);
  return out;
}

// "1,5 kHz" splits into "1,5" and "kHz"; "1e3" gives "1" and "e3", as the pattern takes no
// exponent.
NumberAndRest SplitNumber(std::string_view text) {
  static const std::regex kNumber(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+))");
  // The match holds iterators into this string, so it must be a named copy that lives as long as
  // m.
  const std::string trimmed(TrimSpace(text));
  std::smatch m;
  if (!std::regex_search(trimmed, m, kNumber)) return {"", trimmed};
  const std::string number = m.str(0);
  return {number, std::string(TrimSpace(std::string_view(trimmed).substr(number.size())))};
}

}  // namespace heddle::param
