/*
 * Exercises the plug-in's state calls with clean, faulty and null streams, and checks both the
 * result and the bytes. What GetState saves through a clean stream goes into pool_ and straight
 * through RoundTrip, which loads it into a fresh instance. SetState draws from that pool, passing
 * the blob on as saved or through BlobToLoad, which may spoil it. How strict a check is depends on
 * the input: an intact blob on a sound stream must load, while spoiled input may be taken or
 * refused.
 */
#include <algorithm>
#include <cstring>

#include "cli/stress/caller.h"
#include "hostkit/memory_stream.h"

namespace cli::stress {
namespace {

using vst3::kResultFalse;
using vst3::kResultOk;

// A stream that takes short writes, stops taking them, or lies about what it took.
void SpoilWrites(Dice& dice, hostkit::StreamFaults& faults) {
  switch (dice.Below(3)) {
    // One fault is set per stream. The 1 + keeps the chunk between 1 and 16, since a chunk of zero
    // would be a stream that takes nothing rather than one that takes little.
    case 0:
      faults.max_write_chunk = 1 + dice.Below(16);
      break;
    case 1:
      faults.fail_writes_after = dice.Below(300);
      break;
    default:
      faults.reported_count = dice.Below(8);
      break;
  }
}

// Likewise for reads, or a stream that cannot seek.
void SpoilReads(Dice& dice, hostkit::StreamFaults& faults) {
  switch (dice.Below(4)) {
    case 0:
      faults.max_read_chunk = 1 + dice.Below(16);
      break;
    case 1:
      faults.fail_reads_after = dice.Below(300);
      break;
    case 2:
      faults.fail_seek = true;
      break;
    default:
      faults.reported_count = dice.Below(8);
      break;
  }
}

// A blob in the framework's layout, believable but for its version, count or length:
// "HEDDLE", the version at 6, the parameter count at 10, 12 bytes a parameter, the custom
// chunk's 4-byte marker and its 8-byte length (the largest the framework takes is 64 MiB).
void LieInHeader(Dice& dice, std::vector<uint8_t>& blob) {
  // 26 bytes is the smallest blob with every header field: with no parameters the marker sits at
  // 14 and the length fills bytes 18 to 25. The fixed writes at 6 and 10 rely on this check.
  if (blob.size() < 26) return;
  const uint32_t version = dice.Pick({0u, 1u, 1u, 2u, 3u, 0xFFFFFFFFu});
  std::memcpy(blob.data() + 6, &version, 4);
  if (dice.Chance(0.5)) {
    const int32_t count = dice.Pick({-1, 0, 8, 10, 1 << 20, kIntMax, kIntMin});
    std::memcpy(blob.data() + 10, &count, 4);
  }
  // The count is read back because it may or may not have been replaced above, and the length
  // field moves with it: 8 parameters put it at 18 + 96 = 114, so the blob needs 122 bytes. A
  // count of 1 << 20 points far past an ordinary blob, which then keeps its old length. The max
  // keeps a negative count from wrapping in size_t.
  int32_t n = 0;
  std::memcpy(&n, blob.data() + 10, 4);
  const size_t length_at = 18 + 12 * size_t(std::max(n, 0));
  if (n >= 0 && length_at + 8 <= blob.size()) {
    // The sizes straddle the 64 MiB limit by one byte, and the last two have the top bit set or
    // fit the whole blob rather than the chunk.
    const uint64_t length =
        dice.Pick({uint64_t(0), uint64_t(1), uint64_t(67108864), uint64_t(67108865), ~uint64_t(0),
                   uint64_t(blob.size()), uint64_t(1) << 63});
    std::memcpy(blob.data() + length_at, &length, 8);
  }
}

}  // namespace

void Caller::GetState(Instance& in, bool controller_side) {
  hostkit::MemoryStream s;
  const bool faulty = dice_.Chance(0.2);
  if (faulty) SpoilWrites(dice_, s.Faults());
  const bool null_stream = dice_.Chance(0.03);
  Begin(std::string(controller_side ? "IEditController" : "IComponent") + ".getState" +
        (null_stream ? "(null)"
         : faulty    ? "(faulty stream)"
                     : ""));
  vst3::IBStream* stream = null_stream ? nullptr : s.Iface();
  const auto r = controller_side
                     ? in.plugin->Controller()->vtbl->getState(in.plugin->Controller(), stream)
                     : in.plugin->Component()->vtbl->getState(in.plugin->Component(), stream);
  // A null stream outranks a faulty one, in the label as in the result: kResultFalse is the one
  // accepted answer.
  if (null_stream) return ExpectResult(r, {kResultFalse});
  ExpectResult(r, faulty ? std::initializer_list<int32_t>{kResultOk, kResultFalse}
                         : std::initializer_list<int32_t>{kResultOk});
  Expect(s.Refs().Balanced(), "the stream was left with references");
  // A faulty stream may hold a partial save even after kResultOk, so its bytes must not reach the
  // pool, where SetState would expect them to load.
  if (faulty) return;
  // Controller-side saves take this path too, so IEditController.getState has to produce a blob
  // that IComponent.setState accepts.
  pool_.Add(s.Bytes());
  RoundTrip(s.Bytes());
}

// A blob saved by one instance loads into a fresh one, which then saves the same bytes.
void Caller::RoundTrip(const std::vector<uint8_t>& blob) {
  auto fresh = Create();
  vst3::IComponent* c = fresh->plugin->Component();
  Begin("round trip: IComponent.initialize");
  ExpectResult(c->vtbl->initialize(c, fresh->plugin->host_context().Unknown()), {kResultOk});
  hostkit::MemoryStream in(blob);
  Begin("round trip: IComponent.setState of a saved blob");
  ExpectResult(c->vtbl->setState(c, in.Iface()), {kResultOk});
  hostkit::MemoryStream out;
  Begin("round trip: IComponent.getState");
  ExpectResult(c->vtbl->getState(c, out.Iface()), {kResultOk});
  Expect(out.Bytes() == blob, "a fresh instance loaded a " + std::to_string(blob.size()) +
                                  "-byte blob and saved " + std::to_string(out.Bytes().size()) +
                                  " different bytes");
  Close(std::move(fresh));
  tally_.round_trips.fetch_add(1, std::memory_order_relaxed);
}

// A saved blob cut short, with flipped bits or extra bytes, random bytes, or a lying header.
std::vector<uint8_t> Caller::BlobToLoad() {
  std::vector<uint8_t> blob = pool_.Any(dice_);
  switch (dice_.Below(7)) {
    case 0:
      // Below stays under the size, so at least one byte is lost and the result can be empty.
      if (!blob.empty()) blob.resize(size_t(dice_.Below(int32_t(blob.size()))));
      break;
    case 1:
      // Two flips can hit the same bit and cancel out, so the blob may come back unchanged.
      for (int flips = 1 + dice_.Below(4); flips > 0 && !blob.empty(); --flips)
        blob[size_t(dice_.Below(int32_t(blob.size())))] ^= uint8_t(1 << dice_.Below(8));
      break;
    case 2:
      for (int extra = dice_.Below(40); extra > 0; --extra) blob.push_back(uint8_t(dice_.Bits()));
      break;
    case 3: {
      blob.resize(size_t(dice_.Below(400)));
      for (auto& b : blob) b = uint8_t(dice_.Bits());
      // Half of the random blobs that are long enough get the right opening bytes, so that they
      // are not all refusable on those alone.
      if (blob.size() >= 6 && dice_.Chance(0.5)) std::memcpy(blob.data(), "HEDDLE", 6);
      break;
    }
    case 4:
      LieInHeader(dice_, blob);
      break;
    default:  // as saved
      break;
  }
  return blob;
}

void Caller::SetState(Instance& in, int side) {
  const std::vector<uint8_t> saved = pool_.Any(dice_);
  // An empty blob does not count as saved, so nothing obliges the plug-in to load it. BlobToLoad
  // makes its own draw from the pool.
  const bool as_saved = !saved.empty() && dice_.Chance(0.4);
  const std::vector<uint8_t> blob = as_saved ? saved : BlobToLoad();
  hostkit::MemoryStream s(blob);
  const bool faulty = dice_.Chance(0.15);
  if (faulty) SpoilReads(dice_, s.Faults());
  const bool null_stream = dice_.Chance(0.03);
  // Indexed by side, which must be 0, 1 or 2.
  static const char* names[] = {"IComponent.setState", "IEditController.setComponentState",
                                "IEditController.setState"};
  Begin(std::string(names[side]) + "(" + std::to_string(blob.size()) + " bytes" +
        (null_stream ? ", null stream"
         : faulty    ? ", faulty stream"
         : as_saved  ? ", as saved"
                     : "") +
        ")");
  vst3::IBStream* stream = null_stream ? nullptr : s.Iface();
  vst3::IComponent* c = in.plugin->Component();
  vst3::IEditController* e = in.plugin->Controller();
  const auto r = side == 0   ? c->vtbl->setState(c, stream)
                 : side == 1 ? e->vtbl->setComponentState(e, stream)
                             : e->vtbl->setState(e, stream);
  if (null_stream) return ExpectResult(r, {kResultFalse});
  // BlobToLoad can also return an intact blob, but here that is not known, so either result is
  // accepted and the bytes are not compared.
  const bool must_load = as_saved && !faulty;
  ExpectResult(r, must_load ? std::initializer_list<int32_t>{kResultOk}
                            : std::initializer_list<int32_t>{kResultOk, kResultFalse});
  Expect(s.Refs().Balanced(), "the stream was left with references");
  if (!must_load || rules_.concurrent) return;
  // Nothing else runs, so saving gives back exactly what was loaded.
  hostkit::MemoryStream again;
  // The component is asked whichever side took the blob, so a load through the controller must
  // show up in the component's state as well.
  Begin(std::string(names[side]) + " then IComponent.getState");
  ExpectResult(c->vtbl->getState(c, again.Iface()), {kResultOk});
  Expect(again.Bytes() == blob, "saved different bytes than the blob just loaded");
}

}  // namespace cli::stress
