/*
 * Turns the component state into a byte blob and back. Save writes the header, an id and value for
 * each registry input, then a marker and, with a save callback set, a length-prefixed custom
 * chunk. Load takes the same sections in the same order, since the format has no index to seek by.
 * It collects the values in a pending list, hands the custom chunk to the load callback and
 * touches the parameters last. Both need a registry and refuse to run without one.
 */
#include "heddle/state/manager.h"

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "heddle/param/registry.h"

namespace heddle::state {

const Error kErrNullRegistry = Error::Message("state manager requires a parameter registry");
const Error kErrInvalidFormat = Error::Message("invalid state format");
const Error kErrUnsupportedVersion = Error::Message("unsupported state version");
const Error kErrNoCustomLoader =
    Error::Message("state contains custom data but no custom load function is registered");

namespace {

constexpr uint8_t kMagic[6] = {'H', 'E', 'D', 'D', 'L', 'E'};

// Shifts out the lowest byte first, so the layout does not depend on the machine's byte order. The
// uint32_t value 2 becomes the bytes 2, 0, 0, 0.
template <typename T>
Error WriteLe(Writer& w, T v) {
  uint8_t b[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return w.Write(b);
}

// The inverse of WriteLe. When the read fails, v is left unassigned, so callers return before
// using it.
template <typename T>
Error ReadLe(Reader& r, T& v) {
  uint8_t b[sizeof(T)];
  if (Error err = ReadExactly(r, b)) return err;
  v = 0;
  // The cast to T has to come before the shift: a bare byte is promoted to int, which is too
  // narrow for the shifts of up to 56 bits that a uint64_t needs.
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(b[i]) << (8 * i);
  return {};
}

// One value waiting for Load to apply it. The pointer is borrowed from the registry, so the
// registry's parameters must stay alive until then.
struct PendingValue {
  param::Parameter* param;
  double value;
};

// Exactly n bytes, buffered as they arrive so a false length allocates nothing up front.
Result<std::vector<uint8_t>> ReadChunk(Reader& r, uint64_t n) {
  Result<std::vector<uint8_t>> got = ReadUpTo(r, static_cast<size_t>(n));
  if (!got) return got.error();
  // ReadUpTo can come back with fewer bytes and no error, so a cut chunk is recognised here by its
  // size.
  if (got->size() < n) return Error::OfKind(ErrorKind::kShortRead);
  return got;
}

}  // namespace

Error Manager::Save(Writer& w) const {
  if (!registry_) return kErrNullRegistry;
  if (Error err = w.Write(kMagic)) return Errorf("write state header: %w", err);
  if (Error err = WriteLe<uint32_t>(w, kStateVersion))
    return Errorf("write state version: %w", err);

  auto params = registry_->Inputs();
  // ReadRecords reads the count back as a signed 32-bit number, so a larger count would look
  // negative there.
  if (params.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return Errorf("%w: %d parameters exceed the format limit", kErrInvalidFormat, params.size());
  if (Error err = WriteLe<uint32_t>(w, static_cast<uint32_t>(params.size())))
    return Errorf("write parameter count: %w", err);
  for (const auto& p : params) {
    if (Error err = WriteLe<uint32_t>(w, p->id))
      return Errorf("write parameter %d id: %w", p->id, err);
    // The bit pattern of the double is stored, so the value returns exactly, with no rounding
    // through text. With the id, each record takes 12 bytes.
    if (Error err = WriteLe<uint64_t>(w, std::bit_cast<uint64_t>(p->GetNormalized())))
      return Errorf("write parameter %d value: %w", p->id, err);
  }

  // Without a save callback the blob ends with marker 0, and Load then looks for no chunk.
  if (!custom_save_) {
    if (Error err = WriteLe<uint32_t>(w, 0)) return Errorf("write custom state marker: %w", err);
    return {};
  }
  // The callback writes to a buffer because the length goes in front of the data and is known only
  // when the callback is done. If it fails, neither the marker nor the length has been written.
  BufferWriter custom;
  if (Error err = custom_save_(custom)) return Errorf("save custom state: %w", err);
  if (Error err = WriteLe<uint32_t>(w, 1)) return Errorf("write custom state marker: %w", err);
  if (Error err = WriteLe<uint64_t>(w, custom.bytes.size()))
    return Errorf("write custom state length: %w", err);
  if (Error err = w.Write(custom.bytes)) return Errorf("write custom state: %w", err);
  return {};
}

namespace {

// "HEDDLE" and a version this code reads.
Result<uint32_t> ReadHeader(Reader& r) {
  uint8_t magic[6];
  if (Error err = ReadExactly(r, magic)) return Errorf("read state header: %w", err);
  if (std::memcmp(magic, kMagic, sizeof magic) != 0)
    return Errorf("%w: bad magic header", kErrInvalidFormat);
  uint32_t version;
  if (Error err = ReadLe(r, version)) return Errorf("read state version: %w", err);
  // With kStateVersion at 2, versions 1 and 2 pass, while 0 and 3 are refused.
  if (version == 0 || version > kStateVersion)
    return Errorf("%w: %d (supported: 1..%d)", kErrUnsupportedVersion, version, kStateVersion);
  return version;
}

// The parameter records, kept for the registry's parameters only.
Result<std::vector<PendingValue>> ReadRecords(Reader& r, const param::Registry& registry) {
  uint32_t count_bits;
  if (Error err = ReadLe(r, count_bits)) return Errorf("read parameter count: %w", err);
  // A stored count of 0xFFFFFFFF becomes -1 here and is refused on the next line.
  int32_t count = static_cast<int32_t>(count_bits);
  if (count < 0) return Errorf("%w: negative parameter count %d", kErrInvalidFormat, count);
  // Grows with the records actually present, never with the declared count.
  std::vector<PendingValue> pending;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t id;
    if (Error err = ReadLe(r, id)) return Errorf("read parameter id: %w", err);
    uint64_t value_bits;
    // The value is read before the id is looked up, so a record with an unknown id still uses up
    // its 12 bytes and the next one starts in the right place.
    if (Error err = ReadLe(r, value_bits)) return Errorf("read parameter %d value: %w", id, err);
    // The processor writes its outputs itself.
    if (param::Parameter* p = registry.Find(id); p && !p->IsOutput())
      pending.push_back({p, std::bit_cast<double>(value_bits)});
  }
  return pending;
}

// The custom chunk after its marker: to the end of the blob in version 1, length-prefixed
// since. skip_step names the step in errors.
Result<std::vector<uint8_t>> ReadCustomChunk(Reader& r, uint32_t version, const char* skip_step) {
  if (version == 1) {
    auto rest = ReadUpTo(r, std::numeric_limits<size_t>::max());
    if (!rest) return Errorf(skip_step, rest.error());
    return rest;
  }
  uint64_t length;
  if (Error err = ReadLe(r, length)) return Errorf("read custom state length: %w", err);
  // The declared length is checked before any of the body is read. Exactly kMaxCustomStateLength
  // bytes are still accepted.
  if (length > kMaxCustomStateLength)
    return Errorf("%w: custom state length %d exceeds limit %d", kErrInvalidFormat, length,
                  kMaxCustomStateLength);
  auto body = ReadChunk(r, length);
  if (!body) return Errorf(skip_step, body.error());
  return body;
}

}  // namespace

Error Manager::Load(Reader& r) const {
  if (!registry_) return kErrNullRegistry;
  auto version = ReadHeader(r);
  if (!version) return version.error();
  auto pending = ReadRecords(r, *registry_);
  if (!pending) return pending.error();

  uint32_t marker;
  if (Error err = ReadLe(r, marker)) return Errorf("read custom state marker: %w", err);
  Error result;
  if (marker != 0) {
    // The chunk is read even when no loader is set, so a cut chunk is still reported; only the
    // wording of the error differs.
    const char* skip_step = custom_load_ ? "load custom state: %w" : "skip custom state: %w";
    auto chunk = ReadCustomChunk(r, *version, skip_step);
    if (!chunk) return chunk.error();
    if (custom_load_) {
      BytesReader custom(*chunk);
      // Returning here skips the loop below, which is what keeps the parameters unchanged when the
      // callback fails.
      if (Error err = custom_load_(custom)) return Errorf("load custom state: %w", err);
    } else {
      result = kErrNoCustomLoader;
    }
  }

  // Values are applied in blob order, so if an id occurs twice the later record wins.
  for (const PendingValue& v : *pending) v.param->SetNormalized(v.value);
  return result;
}

}  // namespace heddle::state
