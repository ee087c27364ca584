// The format-neutral instance: state as bytes and what it tells the host.
#include "heddle/plugin/instance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "heddle/param/builder.h"
#include "heddle/param/registry.h"
#include "heddle/state/manager.h"
#include "heddle/state_blob.h"

namespace heddle {
namespace {

using statetest::Blob;

// Three parameters; with custom state its chunk is "CU" and a byte that is also its latency.
class StateProcessor : public Processor {
 public:
  // The IDs are out of numeric order, so a saved state that lists 5, 0, 9 shows that registration
  // order is kept.
  StateProcessor() {
    for (uint32_t id : {5u, 0u, 9u})
      EXPECT_FALSE(registry->Add({param::Continuous(id, "P").Build()}));
  }
  Error Initialize(double, int32_t) override { return {}; }
  void ProcessAudio(process::Context&) override {}
  bus::Configuration* GetBuses() override { return nullptr; }
  param::Registry* GetParameters() override { return registry.get(); }
  int32_t GetLatencySamples() override { return latency; }
  void SetLatencyChangeNotifier(std::function<void()> notify) override {
    latency_changed = std::move(notify);
  }
  bool HasCustomState() const override { return custom; }
  Error SaveCustomState(state::Writer& w) override {
    // The latency is stored in one byte, so only 0 to 255 survive a round trip.
    const uint8_t chunk[3] = {'C', 'U', static_cast<uint8_t>(latency)};
    return w.Write(chunk);
  }
  Error LoadCustomState(state::Reader& r) override {
    uint8_t chunk[3];
    if (Error err = state::ReadExactly(r, chunk)) return err;
    // Checked before latency is assigned, so a refused chunk leaves the old value in place.
    if (chunk[0] != 'C' || chunk[1] != 'U') return Error::Message("bad custom magic");
    latency = chunk[2];
    return {};
  }

  std::shared_ptr<param::Registry> registry = std::make_shared<param::Registry>();
  bool custom = false;
  int32_t latency = 0;
  std::function<void()> latency_changed;
};

struct CountingHost : HostNotifier {
  explicit CountingHost(int* latency_changes) : latency_changes(latency_changes) {}
  void LatencyChanged() override { ++*latency_changes; }
  int* latency_changes;
};

// The instance owns the processor; the raw pointer beside it is for the test's access and is valid
// only while the instance lives.
struct Made {
  std::shared_ptr<Instance> instance;
  StateProcessor* processor;
  int latency_changes = 0;
};

// Made lives on the heap because the host notifier keeps the address of its latency_changes;
// returning it by value could move the counter away from that address.
std::unique_ptr<Made> Make(bool custom) {
  auto made = std::make_unique<Made>();
  auto processor = std::make_unique<StateProcessor>();
  processor->custom = custom;
  // Taken before the move below, which leaves the local pointer empty.
  made->processor = processor.get();
  auto instance = Instance::Create(std::move(processor),
                                   std::make_unique<CountingHost>(&made->latency_changes));
  EXPECT_TRUE(instance) << instance.error().Text();
  made->instance = std::move(instance.value());
  return made;
}

TEST(InstanceState, RoundTripWithTheCustomChunk) {
  auto a = Make(true);
  a->processor->latency = 3;
  a->processor->registry->Find(9)->SetNormalized(0.4);
  auto blob = a->instance->GetState();
  ASSERT_TRUE(blob) << blob.error().Text();
  // 14 bytes of header, three records of 12 bytes, a 4-byte chunk marker, an 8-byte chunk length
  // and the 3-byte chunk: 65 in all.
  EXPECT_EQ(blob->size(), 14u + 36 + 4 + 8 + 3);

  auto b = Make(true);
  ASSERT_FALSE(b->instance->SetState(*blob));
  EXPECT_EQ(b->processor->latency, 3);
  EXPECT_EQ(b->processor->registry->Find(9)->GetNormalized(), 0.4);
}

TEST(InstanceState, NoChunkWithoutCustomStateAndErrorsAreWrapped) {
  auto plain = Make(false);
  auto blob = plain->instance->GetState();
  ASSERT_TRUE(blob);
  // Version 2 with three records in registration order; the closing zero says that no custom chunk
  // follows.
  EXPECT_EQ(*blob, Blob().Header(2, 3).Record(5, 0).Record(0, 0).Record(9, 0).U32(0).b);

  Error err =
      plain->instance->SetState(Blob().Header(2, 1).Record(0, 0.2).U32(1).U64(1).Raw("x").b);
  // The records are applied before the chunk is refused, so a failed load can still leave
  // parameters changed.
  EXPECT_TRUE(err.Is(state::kErrNoCustomLoader));
  EXPECT_EQ(plain->processor->registry->Find(0)->GetNormalized(), 0.2) << "values still applied";

  err = Make(true)->instance->SetState(Blob().Header(3, 0).U32(0).b);
  EXPECT_EQ(err.Text(), "set component state: unsupported state version: 3 (supported: 1..2)");
  EXPECT_TRUE(err.Is(state::kErrUnsupportedVersion));
}

TEST(InstanceState, ProcessorWithoutParameters) {
  auto made = Make(false);
  // Removed after creation, and both calls still notice, so the registry is asked of the processor
  // at call time and not kept from the start.
  made->processor->registry = nullptr;
  EXPECT_EQ(made->instance->GetState().error().Text(),
            "get component state: processor has no parameter registry");
  // The bytes are empty too, but the missing registry is what gets reported.
  EXPECT_EQ(made->instance->SetState({}).Text(),
            "set component state: processor has no parameter registry");
}

TEST(InstanceLatency, TheHostHearsOfEachChange) {
  auto made = Make(true);
  const auto blob_with = [](uint8_t latency) {
    // The latency goes in as a one-character std::string because a zero byte would end a C string.
    return Blob().Header(2, 0).U32(1).U64(3).Raw("CU").Raw(std::string(1, char(latency))).b;
  };
  ASSERT_FALSE(made->instance->SetState(blob_with(0)));
  EXPECT_EQ(made->latency_changes, 0) << "a load that keeps the latency";
  ASSERT_FALSE(made->instance->SetState(blob_with(64)));
  EXPECT_EQ(made->latency_changes, 1);
  // The chunk carries latency 9 behind a wrong first letter, so the load fails before 9 is stored.
  EXPECT_TRUE(made->instance->SetState(Blob().Header(2, 0).U32(1).U64(3).Raw("XU\x09").b));
  EXPECT_EQ(made->processor->latency, 64);
  EXPECT_EQ(made->latency_changes, 1) << "a failed load tells nothing";

  ASSERT_TRUE(made->processor->latency_changed) << "given to the processor at creation";
  // The count rises although the latency is still 64: the notifier passes each call on without
  // comparing values.
  made->processor->latency_changed();
  EXPECT_EQ(made->latency_changes, 2);
}

}  // namespace
}  // namespace heddle
