/*
 * Expands printf-like formats into strings for error messages. FormatArgs walks the format and
 * takes one argument per verb; the argument's stored type, not the verb, decides its text, except
 * that %q quotes text and %w also hands back the error as cause. Floating-point values are first
 * written in their shortest scientific form and then rearranged by ShortestG.
 */
#include "heddle/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "heddle/core/error.h"

namespace heddle {

namespace {

// Rewrites a shortest scientific form ("1.25e+07") into %g style.
std::string ShortestG(const char* sci) {
  // Splits the input into sign, digits without the point, and exponent: "-1.25e+07" gives "-",
  // "125" and 7.
  std::string_view s(sci);
  bool neg = s.front() == '-';
  if (neg) s.remove_prefix(1);
  size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  int exp = std::atoi(std::string(s.substr(e + 1)).c_str());
  std::string out = neg ? "-" : "";
  // Exponents from -4 to 5 are written out: 100000 stays as it is, while 1234567 becomes
  // 1.234567e+06.
  if (exp < -4 || exp >= 6) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + buf;
  }
  // For 1.25e-03 two zeros go before the digits, giving 0.00125.
  if (exp < 0) return out + "0." + std::string(-exp - 1, '0') + digits;
  int int_digits = exp + 1;
  // Too few digits for the integer part are padded: "15" with exponent 2 gives 150. Otherwise the
  // point goes inside, so "125" with exponent 1 gives 12.5.
  if (static_cast<int>(digits.size()) <= int_digits)
    return out + digits + std::string(int_digits - digits.size(), '0');
  return out + digits.substr(0, int_digits) + "." + digits.substr(int_digits);
}

// Kept generic because the shortest digits depend on the type: 0.1f prints as 0.1, but widened to
// double it would show its rounding error.
template <typename F>
std::string FormatFloat(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  // One byte of the buffer is held back for the terminator, which to_chars does not write.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific);
  *r.ptr = 0;
  return ShortestG(buf);
}

std::string ValueText(const FormatArg& a) {
  switch (a.type) {
    case FormatArg::Type::kText:
      return std::string(a.text);
    case FormatArg::Type::kSigned:
      return std::to_string(a.i);
    case FormatArg::Type::kUnsigned:
      return std::to_string(a.u);
    case FormatArg::Type::kDouble:
      return FormatG(a.d);
    case FormatArg::Type::kFloat:
      // Narrowing back to float selects the float overload and its shorter digits.
      return FormatG(static_cast<float>(a.d));
    case FormatArg::Type::kBool:
      return a.u ? "true" : "false";
    case FormatArg::Type::kErr:
      return *a.err ? a.err->Text() : "<null>";
  }
  return {};
}

}  // namespace

std::string FormatG(double v) {
  return FormatFloat(v);
}
std::string FormatG(float v) {
  return FormatFloat(v);
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    switch (c) {
      case '"':
        out += "\\\"";
        // Continues the for loop, not the switch, so the escaped byte skips the UTF-8 check below.
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\a':
        out += "\\a";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\v':
        out += "\\v";
        continue;
    }
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // impossible lead.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = len > 0 && i + len <= s.size();
    for (size_t k = 1; valid && k < len; ++k)
      valid = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
    // Only the current byte is escaped and the scan resumes at the next one, so a lone 0xC3
    // becomes \xc3 and the text after it survives.
    if (!valid || c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
      continue;
    }
    out.append(s.substr(i, len));
    // The loop's own increment accounts for the last byte.
    i += len - 1;
  }
  return out + "\"";
}

std::string FormatArgs(std::string_view fmt, const std::vector<FormatArg>& args,
                       const Error** wrapped) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    // A lone % at the end is copied as text, which also keeps the read of the verb within the
    // format.
    if (fmt[i] != '%' || i + 1 == fmt.size()) {
      out += fmt[i];
      continue;
    }
    char verb = fmt[++i];
    if (verb == '%') {
      out += '%';
      continue;
    }
    if (next >= args.size()) {
      // Too few arguments show up in the text instead of failing: "%d of %d" with only 3 gives "3
      // of %!d(MISSING)". Surplus arguments are ignored.
      out += std::string("%!") + verb + "(MISSING)";
      continue;
    }
    const FormatArg& a = args[next++];
    if (verb == 'q' && a.type == FormatArg::Type::kText) {
      out += Quote(a.text);
    } else {
      // With several %w verbs the last one becomes the cause. The pointer is the argument's own,
      // so it must be used while that error still exists.
      if (verb == 'w' && a.type == FormatArg::Type::kErr && wrapped) *wrapped = a.err;
      out += ValueText(a);
    }
  }
  return out;
}

}  // namespace heddle
