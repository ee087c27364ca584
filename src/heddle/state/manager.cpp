#include "heddle/state/manager.h"

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "heddle/param/registry.h"

namespace heddle::state {

const Error ErrNilRegistry = Error::message("state manager requires a parameter registry");
const Error ErrInvalidFormat = Error::message("invalid state format");
const Error ErrUnsupportedVersion = Error::message("unsupported state version");
const Error ErrNoCustomLoader =
    Error::message("state contains custom data but no custom load function is registered");

namespace {

constexpr uint8_t kMagic[6] = {'H', 'E', 'D', 'D', 'L', 'E'};

template <typename T>
Error writeLE(Writer& w, T v) {
  uint8_t b[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return WriteAll(w, b);
}

template <typename T>
Error readLE(Reader& r, T& v) {
  uint8_t b[sizeof(T)];
  if (Error err = ReadFull(r, b)) return err;
  v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(b[i]) << (8 * i);
  return {};
}

struct pendingValue {
  param::Parameter* param;
  double value;
};

// Exactly n bytes, buffered as they arrive so a false length allocates nothing up front.
Result<std::vector<uint8_t>> readExactly(Reader& r, uint64_t n) {
  Result<std::vector<uint8_t>> got = ReadUpTo(r, static_cast<size_t>(n));
  if (!got) return got.error();
  if (got->size() < n) return got->empty() ? ErrEOF : ErrUnexpectedEOF;
  return got;
}

}  // namespace

Error Manager::Save(Writer& w) const {
  if (!registry_) return ErrNilRegistry;
  if (Error err = WriteAll(w, kMagic)) return errorf("write state header: %w", err);
  if (Error err = writeLE<uint32_t>(w, kStateVersion))
    return errorf("write state version: %w", err);

  auto params = registry_->All();
  if (params.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return errorf("%w: %d parameters exceed the format limit", ErrInvalidFormat, params.size());
  if (Error err = writeLE<uint32_t>(w, static_cast<uint32_t>(params.size())))
    return errorf("write parameter count: %w", err);
  for (const auto& p : params) {
    if (Error err = writeLE<uint32_t>(w, p->ID))
      return errorf("write parameter %d id: %w", p->ID, err);
    if (Error err = writeLE<uint64_t>(w, std::bit_cast<uint64_t>(p->GetNormalized())))
      return errorf("write parameter %d value: %w", p->ID, err);
  }

  if (!customSave_) {
    if (Error err = writeLE<uint32_t>(w, 0)) return errorf("write custom state marker: %w", err);
    return {};
  }
  BufferWriter custom;
  if (Error err = customSave_(custom)) return errorf("save custom state: %w", err);
  if (Error err = writeLE<uint32_t>(w, 1)) return errorf("write custom state marker: %w", err);
  if (Error err = writeLE<uint64_t>(w, custom.bytes.size()))
    return errorf("write custom state length: %w", err);
  if (Error err = WriteAll(w, custom.bytes)) return errorf("write custom state: %w", err);
  return {};
}

Error Manager::Load(Reader& r) const {
  if (!registry_) return ErrNilRegistry;

  uint8_t magic[6];
  if (Error err = ReadFull(r, magic)) return errorf("read state header: %w", err);
  if (std::memcmp(magic, kMagic, sizeof magic) != 0)
    return errorf("%w: bad magic header", ErrInvalidFormat);

  uint32_t version;
  if (Error err = readLE(r, version)) return errorf("read state version: %w", err);
  if (version == 0 || version > kStateVersion)
    return errorf("%w: %d (supported: 1..%d)", ErrUnsupportedVersion, version, kStateVersion);

  uint32_t countBits;
  if (Error err = readLE(r, countBits)) return errorf("read parameter count: %w", err);
  int32_t count = static_cast<int32_t>(countBits);
  if (count < 0) return errorf("%w: negative parameter count %d", ErrInvalidFormat, count);

  // Grows with the records actually present, never with the declared count.
  std::vector<pendingValue> pending;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t id;
    if (Error err = readLE(r, id)) return errorf("read parameter id: %w", err);
    uint64_t valueBits;
    if (Error err = readLE(r, valueBits)) return errorf("read parameter %d value: %w", id, err);
    if (param::Parameter* p = registry_->Find(id))
      pending.push_back({p, std::bit_cast<double>(valueBits)});
  }

  uint32_t marker;
  if (Error err = readLE(r, marker)) return errorf("read custom state marker: %w", err);

  Error result;
  if (marker != 0) {
    std::vector<uint8_t> chunk;
    const char* skipStep = customLoad_ ? "load custom state: %w" : "skip custom state: %w";
    if (version == 1) {
      // The chunk runs to the end of the blob.
      auto rest = ReadUpTo(r, std::numeric_limits<size_t>::max());
      if (!rest) return errorf(skipStep, rest.error());
      chunk = std::move(*rest);
    } else {
      uint64_t length;
      if (Error err = readLE(r, length)) return errorf("read custom state length: %w", err);
      if (length > kMaxCustomStateLength)
        return errorf("%w: custom state length %d exceeds limit %d", ErrInvalidFormat, length,
                      kMaxCustomStateLength);
      auto body = readExactly(r, length);
      if (!body) return errorf(skipStep, body.error());
      chunk = std::move(*body);
    }
    if (customLoad_) {
      BytesReader custom(chunk);
      if (Error err = customLoad_(custom)) return errorf("load custom state: %w", err);
    } else {
      result = ErrNoCustomLoader;
    }
  }

  for (const pendingValue& v : pending) v.param->SetNormalized(v.value);
  return result;
}

}  // namespace heddle::state
