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
std::string formatG(double v);
std::string formatG(float v);
// A string in double quotes with control characters and invalid bytes escaped.
std::string quote(std::string_view s);

struct FormatArg {
  enum class Type { Text, Signed, Unsigned, Double, Float, Bool, Err } type;
  std::string_view text;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  const Error* err = nullptr;

  FormatArg(std::string_view s) : type(Type::Text), text(s) {}
  FormatArg(const std::string& s) : type(Type::Text), text(s) {}
  FormatArg(const char* s) : type(Type::Text), text(s ? s : "") {}
  FormatArg(bool b) : type(Type::Bool), u(b) {}
  FormatArg(double v) : type(Type::Double), d(v) {}
  FormatArg(float v) : type(Type::Float), d(v) {}
  FormatArg(const Error& e) : type(Type::Err), err(&e) {}
  template <typename T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  FormatArg(T v) {
    if constexpr (std::is_signed_v<T>) {
      type = Type::Signed;
      i = v;
    } else {
      type = Type::Unsigned;
      u = v;
    }
  }
};

// Expands fmt; the argument of a %w is also returned through *wrapped.
std::string formatArgs(std::string_view fmt, const std::vector<FormatArg>& args,
                       const Error** wrapped);

template <typename... Args>
std::string format(std::string_view fmt, const Args&... args) {
  return formatArgs(fmt, {FormatArg(args)...}, nullptr);
}

}  // namespace heddle
