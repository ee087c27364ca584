// A comparable value of any type: what a cached tile currently shows.
#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

namespace panel::panelskin {

// Empty at first. Two values are equal when they hold the same type and compare equal with its
// operator==; values of different types are never equal.
class Shown {
 public:
  Shown() = default;
  template <typename T>
  Shown(T value) : held_(std::make_shared<Holder<T>>(std::move(value))) {}

  friend bool operator==(const Shown& a, const Shown& b) {
    if (a.held_ == nullptr || b.held_ == nullptr) return a.held_ == b.held_;
    return a.held_->Equals(*b.held_);
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual bool Equals(const Base& other) const = 0;
  };
  template <typename T>
  struct Holder final : Base {
    explicit Holder(T v) : value(std::move(v)) {}
    bool Equals(const Base& other) const override {
      const auto* same = dynamic_cast<const Holder*>(&other);
      return same != nullptr && same->value == value;
    }
    T value;
  };
  std::shared_ptr<const Base> held_;
};

}  // namespace panel::panelskin
