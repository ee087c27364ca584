// Message formatting with the framework's placeholders: %v %w %q %d %s %g and %%.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace heddle {

class Error;

// Shortest round-trip text in %g style: exponent form below 1e-4 and from 1e6 up,
// "NaN", "+Inf", "-Inf" for the non-finite values.
std::string FormatG(double v);
std::string FormatG(float v);
// A string in double quotes with control characters and invalid bytes escaped.
std::string Quote(std::string_view s);

struct FormatArg {
  enum class Type { kText, kSigned, kUnsigned, kDouble, kFloat, kBool, kErr } type;
  std::string_view text;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  const Error* err = nullptr;

  FormatArg(std::string_view s) : type(Type::kText), text(s) {}
  FormatArg(const std::string& s) : type(Type::kText), text(s) {}
  FormatArg(const char* s) : type(Type::kText), text(s ? s : "") {}
  FormatArg(bool b) : type(Type::kBool), u(b) {}
  FormatArg(double v) : type(Type::kDouble), d(v) {}
  FormatArg(float v) : type(Type::kFloat), d(v) {}
  FormatArg(const Error& e) : type(Type::kErr), err(&e) {}
  template <typename T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  FormatArg(T v) {
    if constexpr (std::is_signed_v<T>) {
      type = Type::kSigned;
      i = v;
    } else {
      type = Type::kUnsigned;
      u = v;
    }
  }
};

// Expands fmt; the argument of a %w is also returned through *wrapped.
std::string FormatArgs(std::string_view fmt, const std::vector<FormatArg>& args,
                       const Error** wrapped);

template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  return FormatArgs(fmt, {FormatArg(args)...}, nullptr);
}

}  // namespace heddle
