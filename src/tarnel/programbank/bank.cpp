#include "tarnel/programbank/bank.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <thread>

namespace tarnel::programbank {

using heddle::Error;

const Error kErrInvalidState = Error::Message("invalid program bank state");

namespace {
constexpr uint8_t kTag[4] = {'P', 'B', '0', '1'};

void PutDouble(uint8_t* p, double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}
double GetDouble(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}
}  // namespace

Bank::Bank(std::vector<heddle::param::Parameter*> controls, int32_t count,
           const std::function<double(int, int)>& default_value)
    : controls_(std::move(controls)), count_(count) {
  auto slots = std::make_unique<SlotValues>(SlotCount());
  for (int p = 0; p < count; ++p)
    for (size_t c = 0; c < controls_.size(); ++c)
      slots->values[p * controls_.size() + c].store(
          std::bit_cast<uint64_t>(default_value(p, static_cast<int>(c))));
  slots_.store(slots.get());
  owned_.push_back(std::move(slots));
}

void Bank::BindSelector(heddle::param::Parameter* selector) {
  selector_.store(selector);
}

void Bank::Select(int32_t index) {
  if (index < 0 || index >= count_) return;
  int32_t prev = active_.exchange(index);
  if (heddle::param::Parameter* selector = selector_.load())
    prev = static_cast<int32_t>(selector->Denormalize(selector->GetNormalized()));
  if (index == prev) return;
  SlotValues* slots = slots_.load();
  const size_t n = controls_.size();
  if (prev >= 0 && prev < count_) {
    slots->revision.fetch_add(1);
    for (size_t c = 0; c < n; ++c)
      slots->values[prev * n + c].store(std::bit_cast<uint64_t>(controls_[c]->GetNormalized()));
    slots->revision.fetch_add(1);
  }
  for (size_t c = 0; c < n; ++c)
    controls_[c]->SetNormalized(std::bit_cast<double>(slots->values[index * n + c].load()));
}

std::vector<double> Bank::Snapshot() const {
  const SlotValues* slots = slots_.load();
  std::vector<double> out(SlotCount());
  for (;;) {
    uint64_t before = slots->revision.load();
    if (before & 1) {
      std::this_thread::yield();
      continue;
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = std::bit_cast<double>(slots->values[i].load());
    if (slots->revision.load() == before) return out;
  }
}

Error Bank::Save(heddle::state::Writer& w) const {
  std::vector<double> values = Snapshot();
  std::vector<uint8_t> block(BlockSize());
  std::memcpy(block.data(), kTag, 4);
  for (size_t i = 0; i < values.size(); ++i) PutDouble(&block[4 + 8 * i], values[i]);
  return w.Write(block);
}

Error Bank::Load(heddle::state::Reader& r) {
  auto read = heddle::state::ReadUpTo(r, 8 * SlotCount() + 5);
  if (!read) return read.error();
  const std::vector<uint8_t>& data = read.value();
  if (data.empty()) return {};
  if (data.size() != BlockSize() || std::memcmp(data.data(), kTag, 4) != 0) return kErrInvalidState;
  auto slots = std::make_unique<SlotValues>(SlotCount());
  for (size_t i = 0; i < SlotCount(); ++i) {
    double v = GetDouble(&data[4 + 8 * i]);
    if (!(v >= 0 && v <= 1)) return kErrInvalidState;
    slots->values[i].store(std::bit_cast<uint64_t>(v));
  }
  slots_.store(slots.get());
  owned_.push_back(std::move(slots));
  return {};
}

}  // namespace tarnel::programbank
