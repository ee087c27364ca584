// The parameters of one plug-in instance, in registration order.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/param/parameter.h"

namespace heddle::param {

// Membership only grows. Controller-side reads take the read lock; the audio thread uses
// Find, which reads an immutable ID index published by Add and takes no lock.
class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Registers in the order given; a duplicate (or null) stops the call, earlier ones stay.
  Error Add(std::initializer_list<std::shared_ptr<Parameter>> params);
  Error Add(const std::vector<std::shared_ptr<Parameter>>& params);

  std::shared_ptr<Parameter> Get(uint32_t id) const;
  std::optional<double> GetNormalized(uint32_t id) const;
  std::vector<std::shared_ptr<Parameter>> All() const;
  // What hosts set and the state holds, and what the processor writes, each in registration
  // order.
  std::vector<std::shared_ptr<Parameter>> Inputs() const;
  std::vector<std::shared_ptr<Parameter>> Outputs() const;

  // For the audio thread: no lock, no allocation. The pointer stays valid as long as the
  // registry does. Null for an unknown ID.
  Parameter* Find(uint32_t id) const noexcept;

 private:
  struct Index;

  Error AddLocked(const std::shared_ptr<Parameter>& p);
  void PublishIndexLocked();

  mutable std::shared_mutex mu_;
  std::unordered_map<uint32_t, std::shared_ptr<Parameter>> by_id_;
  std::vector<uint32_t> order_;
  // Every index ever published is kept, since an audio-thread reader may still hold one.
  std::vector<std::unique_ptr<const Index>> indexes_;
  std::atomic<const Index*> index_{nullptr};
};

}  // namespace heddle::param
