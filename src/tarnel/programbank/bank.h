// Programs over a fixed set of controls: each program remembers the controls' values, and
// switching stores the values of the program that is left.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "heddle/param/parameter.h"
#include "heddle/state/io.h"

namespace tarnel::programbank {

extern const heddle::Error kErrInvalidState;  // "invalid program bank state"

class Bank {
 public:
  // default_value(program, control) is the normalized value each slot starts with.
  Bank(std::vector<heddle::param::Parameter*> controls, int32_t count,
       const std::function<double(int, int)>& default_value);

  void BindSelector(heddle::param::Parameter* selector);
  void Select(int32_t index);
  heddle::Error Save(heddle::state::Writer& w) const;
  heddle::Error Load(heddle::state::Reader& r);

  size_t BlockSize() const { return 4 + 8 * SlotCount(); }
  // A stable copy of every slot value, program-major.
  std::vector<double> Snapshot() const;

 private:
  // Sequence rule: revision is odd while Select writes; readers retry until it is stable.
  struct SlotValues {
    explicit SlotValues(size_t n) : values(n) {}
    std::atomic<uint64_t> revision{0};
    std::vector<std::atomic<uint64_t>> values;
  };

  size_t SlotCount() const { return static_cast<size_t>(count_) * controls_.size(); }

  std::vector<heddle::param::Parameter*> controls_;
  int32_t count_ = 0;
  std::atomic<heddle::param::Parameter*> selector_{nullptr};
  std::atomic<int32_t> active_{0};
  std::atomic<SlotValues*> slots_{nullptr};
  // Replaced slot sets stay alive: a reader on another thread may still hold one.
  std::vector<std::unique_ptr<SlotValues>> owned_;
};

}  // namespace tarnel::programbank
