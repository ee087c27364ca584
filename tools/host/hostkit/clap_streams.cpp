/*
 * Serves state bytes from memory and collects them into memory through the C stream records, whose
 * ctx leads the static callbacks back to the object. Each transfer is cut to the smallest of the
 * limits in force.
 */
#include "hostkit/clap_streams.h"

#include <algorithm>
#include <cstring>

namespace hostkit {

ClapIStream::ClapIStream(std::vector<uint8_t> bytes, uint64_t chunk,
                         std::optional<uint64_t> fail_after)
    : stream_{this, Read}, bytes_(std::move(bytes)), chunk_(chunk), fail_after_(fail_after) {}

// With 10 bytes, a chunk of 4 and fail_after 6, the reads return 4, 2 and then -1; without
// fail_after they return 4, 4, 2 and then 0 for the end.
int64_t ClapIStream::Read(const clap::clap_istream* s, void* buffer, uint64_t size) {
  auto* self = static_cast<ClapIStream*>(s->ctx);
  if (self->fail_after_ && self->at_ >= *self->fail_after_) return -1;
  uint64_t n = std::min({size, self->chunk_, uint64_t(self->bytes_.size()) - self->at_});
  // Cannot wrap below zero: the check above has returned already once at_ reaches the limit.
  if (self->fail_after_) n = std::min(n, *self->fail_after_ - self->at_);
  if (n > 0) std::memcpy(buffer, self->bytes_.data() + self->at_, n);
  self->at_ += n;
  return int64_t(n);
}

ClapOStream::ClapOStream(uint64_t chunk, std::optional<uint64_t> fail_after)
    : stream_{this, Write}, chunk_(chunk), fail_after_(fail_after) {}

int64_t ClapOStream::Write(const clap::clap_ostream* s, const void* buffer, uint64_t size) {
  auto* self = static_cast<ClapOStream*>(s->ctx);
  uint64_t n = std::min(size, self->chunk_);
  if (self->fail_after_) {
    // Tested before the subtraction below, which is unsigned.
    if (self->bytes_.size() >= *self->fail_after_) return -1;
    n = std::min(n, *self->fail_after_ - self->bytes_.size());
  }
  const auto* p = static_cast<const uint8_t*>(buffer);
  self->bytes_.insert(self->bytes_.end(), p, p + n);
  return int64_t(n);
}

}  // namespace hostkit
