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

// The framework's own kinds; everything built with errorf has kind Message.
enum class ErrorKind : int32_t {
  Message = 0,
  NotImplemented = -1,
  InvalidArgument = -2,
  NilStream = -3,
  ShortRead = -4,
  InvalidLength = -5,
  StreamFailure = -6,
  ShortWrite = -7,
};

// A null Error means success. Copies share one immutable record.
class Error {
 public:
  Error() = default;
  static Error ofKind(ErrorKind kind);
  static Error message(std::string text, Error cause = {});
  // One error standing for several: messages on separate lines, each member still found by is().
  // Null members are dropped; no members left gives success.
  static Error join(const std::vector<Error>& errors);

  explicit operator bool() const { return rep_ != nullptr; }
  const std::string& text() const;
  ErrorKind kind() const;
  const Error& cause() const;
  // True when this error or any cause in its chain has the kind (or is the same record).
  bool is(ErrorKind kind) const;
  bool is(const Error& target) const;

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
Error errorf(std::string_view fmt, const Args&... args) {
  const Error* cause = nullptr;
  std::string text = formatArgs(fmt, {FormatArg(args)...}, &cause);
  return Error::message(std::move(text), cause ? *cause : Error());
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  T* operator->() { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace heddle
