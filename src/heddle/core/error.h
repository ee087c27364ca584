// Framework error values: a kind, a message and an optional wrapped cause.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "heddle/core/format.h"

namespace heddle {

// The framework's own kinds; everything built with Errorf has kind kMessage.
enum class ErrorKind : int32_t {
  kMessage = 0,
  kNotImplemented = -1,
  kInvalidArgument = -2,
  kNullStream = -3,
  kShortRead = -4,
  kInvalidLength = -5,
  kStreamFailure = -6,
  kShortWrite = -7,
};

// A null Error means success. Copies share one immutable record.
class [[nodiscard]] Error {
 public:
  Error() = default;
  static Error OfKind(ErrorKind kind);
  static Error Message(std::string text, Error cause = {});
  // One error standing for several: messages on separate lines, each member still found by Is().
  // Null members are dropped; no members left gives success.
  static Error Join(const std::vector<Error>& errors);

  explicit operator bool() const { return rep_ != nullptr; }
  const std::string& Text() const;
  ErrorKind Kind() const;
  const Error& Cause() const;
  // True when this error or any cause in its chain has the kind (or is the same record).
  bool Is(ErrorKind kind) const;
  bool Is(const Error& target) const;

 private:
  struct Rep;
  std::shared_ptr<const Rep> rep_;
};

struct Error::Rep {
  ErrorKind kind;
  std::string text;
  Error cause;
  std::vector<Error> joined;
};

// Builds an error from a %v/%w/%q/%d/%s/%g format; a %w argument becomes the cause.
template <typename... Args>
Error Errorf(std::string_view fmt, const Args&... args) {
  const Error* cause = nullptr;
  std::string text = FormatArgs(fmt, {FormatArg(args)...}, &cause);
  return Error::Message(std::move(text), cause ? *cause : Error());
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}
  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace heddle
