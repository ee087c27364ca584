// The parameters a CLAP host sees: the instance's inputs that hosts may automate, without the
// program selector, in registration order, each under its framework ID. Values cross in the
// parameter's plain units; a labelled parameter is stepped over its labels' integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/clap/abi.h"
#include "heddle/param/parameter.h"

namespace heddle::param {
class Registry;
}

namespace clap::wrapper {

class HostParams {
 public:
  HostParams() = default;
  explicit HostParams(const heddle::param::Registry& registry);

  size_t Count() const { return list_.size(); }
  // Null past the end.
  const heddle::param::Parameter* At(size_t index) const {
    return index < list_.size() ? list_[index] : nullptr;
  }
  // Lock- and allocation-free; null for an ID hosts are not shown.
  const heddle::param::Parameter* Find(clap_id id) const;
  // The position of the parameter in the list, for per-block bookkeeping.
  std::optional<size_t> IndexOf(clap_id id) const;

  static void FillInfo(const heddle::param::Parameter& p, clap_param_info& info);
  // The value a host is told for a normalized value: for a stepped parameter the step whose label
  // the value's text shows, so that the value, its text and the sound agree.
  static double HostValue(const heddle::param::Parameter& p, double normalized);
  static bool Stepped(const heddle::param::Parameter& p);

 private:
  std::vector<const heddle::param::Parameter*> list_;
  std::vector<std::pair<clap_id, size_t>> by_id_;  // sorted by ID
};

}  // namespace clap::wrapper
