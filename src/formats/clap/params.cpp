/*
 * Builds the host's parameter list from a registry and turns normalized values into those the host
 * sees. The list keeps registry order for access by index, and a table sorted by ID gives the list
 * position for access by ID. The pointers are borrowed, so the registry's parameters must outlive
 * this object.
 */
#include "formats/clap/params.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "heddle/param/registry.h"

namespace clap::wrapper {

using heddle::param::Kind;
using heddle::param::Parameter;

HostParams::HostParams(const heddle::param::Registry& registry) {
  for (const auto& p : registry.Inputs())
    if (p->Automatable() && !(p->flags & heddle::param::kProgramChange)) {
      // The size before the push is the index the parameter is about to get.
      by_id_.emplace_back(p->id, list_.size());
      list_.push_back(p.get());
    }
  std::sort(by_id_.begin(), by_id_.end());
}

std::optional<size_t> HostParams::IndexOf(clap_id id) const {
  // Position 0 sorts before any other for the same ID, so the search cannot land past a match.
  const auto it = std::lower_bound(by_id_.begin(), by_id_.end(), std::make_pair(id, size_t{0}));
  if (it == by_id_.end() || it->first != id) return std::nullopt;
  return it->second;
}

const Parameter* HostParams::Find(clap_id id) const {
  const std::optional<size_t> i = IndexOf(id);
  return i ? list_[*i] : nullptr;
}

bool HostParams::Stepped(const Parameter& p) {
  return p.kind != Kind::kContinuous && !p.labels.empty();
}

double HostParams::HostValue(const Parameter& p, double normalized) {
  const double plain = p.Denormalize(normalized);
  if (!Stepped(p)) return plain;
  const std::string text = p.FormatValue(normalized);
  const auto label = std::find(p.labels.begin(), p.labels.end(), text);
  // With min 0 and labels Off, Low, High, the text "Low" gives 0 + 1 = 1.
  if (label != p.labels.end()) return p.min + double(label - p.labels.begin());
  return std::clamp(std::round(plain), p.min, p.max);
}

namespace {

void CopyText(char* out, size_t capacity, const std::string& text) {
  const size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

void HostParams::FillInfo(const Parameter& p, clap_param_info& info) {
  // The flags are or-ed in below, and fields not set there stay zero.
  std::memset(&info, 0, sizeof info);
  info.id = p.id;
  if (p.Automatable()) info.flags |= CLAP_PARAM_IS_AUTOMATABLE;
  if (p.flags & heddle::param::kHidden) info.flags |= CLAP_PARAM_IS_HIDDEN;
  if (Stepped(p)) info.flags |= CLAP_PARAM_IS_STEPPED;
  if (Stepped(p) && p.kind == Kind::kStepped) info.flags |= CLAP_PARAM_IS_ENUM;
  CopyText(info.name, sizeof info.name, p.name);
  info.min_value = p.min;
  info.max_value = p.max;
  info.default_value = HostValue(p, p.default_value);
}

}  // namespace clap::wrapper
