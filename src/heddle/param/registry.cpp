/*
 * Keeps parameters in a map and in registration order under a lock, and publishes a sorted copy of
 * the IDs for lookups that must not wait. Add extends the map and the order together, then builds
 * a fresh Index and points the atomic at it, so Find sees one complete set or the next. The other
 * reads take the shared lock and hand out shared_ptr copies or a value.
 */
#include "heddle/param/registry.h"

#include <algorithm>
#include <mutex>

namespace heddle::param {

// IDs in ascending order beside their parameters, for a binary search.
struct Registry::Index {
  // ids[i] belongs to params[i]; the pointers are borrowed from by_id_, which never drops an
  // entry.
  std::vector<uint32_t> ids;
  std::vector<Parameter*> params;
};

Registry::Registry() {
  // Publishes an empty index, so Find never loads a null pointer.
  PublishIndexLocked();
}

// Defined here, where Index is complete, as destroying indexes_ requires.
Registry::~Registry() = default;

Error Registry::Add(std::initializer_list<std::shared_ptr<Parameter>> params) {
  return Add(std::vector<std::shared_ptr<Parameter>>(params));
}

Error Registry::Add(const std::vector<std::shared_ptr<Parameter>>& params) {
  std::unique_lock lock(mu_);
  Error err;
  for (const auto& p : params) {
    err = AddLocked(p);
    if (err) break;
  }
  // Runs after a failure too, so that Find knows the parameters accepted before it.
  PublishIndexLocked();
  return err;
}

Error Registry::AddLocked(const std::shared_ptr<Parameter>& p) {
  if (!p) return Errorf("add parameter: %w", Error::OfKind(ErrorKind::kInvalidArgument));
  if (by_id_.count(p->id)) return Errorf("%w: %d", kErrDuplicateId, p->id);
  by_id_.emplace(p->id, p);
  order_.push_back(p->id);
  return {};
}

void Registry::PublishIndexLocked() {
  auto index = std::make_unique<Index>();
  std::vector<uint32_t> ids(order_);
  std::sort(ids.begin(), ids.end());
  index->ids = ids;
  for (uint32_t id : ids) index->params.push_back(by_id_.at(id).get());
  // Release pairs with the acquire in Find, making the filled vectors visible along with the
  // pointer.
  index_.store(index.get(), std::memory_order_release);
  indexes_.push_back(std::move(index));
}

std::shared_ptr<Parameter> Registry::Get(uint32_t id) const {
  std::shared_lock lock(mu_);
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

std::optional<double> Registry::GetNormalized(uint32_t id) const {
  std::shared_ptr<Parameter> p = Get(id);
  if (!p) return std::nullopt;
  return p->GetNormalized();
}

std::vector<std::shared_ptr<Parameter>> Registry::All() const {
  std::shared_lock lock(mu_);
  std::vector<std::shared_ptr<Parameter>> all;
  all.reserve(order_.size());
  for (uint32_t id : order_) all.push_back(by_id_.at(id));
  return all;
}

std::vector<std::shared_ptr<Parameter>> Registry::Inputs() const {
  std::vector<std::shared_ptr<Parameter>> inputs = All();
  std::erase_if(inputs, [](const auto& p) { return p->IsOutput(); });
  return inputs;
}

std::vector<std::shared_ptr<Parameter>> Registry::Outputs() const {
  std::vector<std::shared_ptr<Parameter>> outputs = All();
  std::erase_if(outputs, [](const auto& p) { return !p->IsOutput(); });
  return outputs;
}

Parameter* Registry::Find(uint32_t id) const noexcept {
  const Index* index = index_.load(std::memory_order_acquire);
  auto it = std::lower_bound(index->ids.begin(), index->ids.end(), id);
  // lower_bound stops at the first ID not below the wanted one: among 2, 5, 9, a search for 4
  // lands on 5 and gives null.
  if (it == index->ids.end() || *it != id) return nullptr;
  return index->params[it - index->ids.begin()];
}

}  // namespace heddle::param
