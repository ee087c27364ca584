// The random host calls of `tarnel-host stress`, each followed by the checks of what the
// plug-in may answer to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostkit/event_list.h"
#include "hostkit/module.h"
#include "hostkit/parameter_changes.h"
#include "hostkit/plugin.h"

namespace cli::stress {

// A broken invariant; the text names the call and what was wrong with its answer.
class Violation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Dice {
 public:
  explicit Dice(uint64_t seed) : rng_(seed) {}
  uint64_t Bits() { return rng_(); }
  int32_t Below(int32_t n) { return n <= 1 ? 0 : int32_t(rng_() % uint64_t(n)); }
  bool Chance(double p) { return Unit() < p; }
  double Unit() { return double(rng_() >> 11) * 0x1p-53; }
  template <typename T, size_t N>
  const T& Pick(const T (&options)[N]) {
    return options[size_t(Below(int32_t(N)))];
  }
  // Mostly [0, 1], sometimes out of range, NaN, infinite or tiny.
  double OddNormalized();
  // A parameter ID: mostly the plug-in's own, sometimes unknown ones.
  uint32_t ParameterId(int32_t count);
  // An index around [0, count): valid ones, the ends, far outside.
  int32_t Index(int32_t count);

 private:
  std::mt19937_64 rng_;
};

// Blobs the plug-in wrote, shared by every thread and instance as material for setState.
class BlobPool {
 public:
  void Add(std::vector<uint8_t> blob);
  // Empty when nothing was saved yet.
  std::vector<uint8_t> Any(Dice& dice) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::vector<uint8_t>> blobs_;
};

// One plug-in instance and what the host knows about it from the answers it got.
struct Instance {
  std::unique_ptr<hostkit::Plugin> plugin;
  std::atomic<bool> processing{false};   // the last accepted setProcessing was true
  std::atomic<int32_t> max_block{8192};  // of the last accepted setupProcessing
  std::atomic<double> rate{48000};       // likewise
  // Frames processed since anything but audio reached the instance. The engine steps its
  // coefficients without touching its filter states, so right after a change the output
  // may ring far above its steady-state bound.
  std::atomic<int64_t> settled_frames{0};
};

struct Tally {
  std::atomic<uint64_t> calls{0}, process_calls{0}, processed_frames{0}, round_trips{0},
      instances{0};
};

// Makes random calls on instances and checks each answer. One caller per thread; the
// instance, module, pool and tally may be shared.
class Caller {
 public:
  Caller(uint64_t seed, std::shared_ptr<hostkit::Module> module, BlobPool& pool, Tally& tally,
         bool concurrent);

  Dice& dice() { return dice_; }

  std::unique_ptr<Instance> Create();
  // Plugin::close, whose reference checks become violations.
  void Close(std::unique_ptr<Instance> instance);

  void FactoryCall();
  // Any call a host may make from its main thread, lifecycle and setup included.
  void AnyCall(Instance& in);
  // The calls a host makes from its UI thread while audio runs: controller and state.
  void ControllerCall(Instance& in);
  void Process(Instance& in);

  // The usual opening: initialize, handler, stereo buses, setup, active and processing.
  void BringUp(Instance& in, double rate, int32_t max_block);
  void BringDown(Instance& in);

  // Sample rates and block sizes hosts have been seen to set up with, odd ones included.
  double OddRate();
  int32_t OddBlock();

 private:
  void Begin(std::string name);
  void Expect(bool ok, const std::string& what) const;
  void ExpectResult(int32_t result, std::initializer_list<int32_t> allowed) const;

  void Initialize(Instance& in);
  void Terminate(Instance& in);
  void ReferenceCalls(Instance& in);
  void BusCalls(Instance& in);
  void Arrangements(Instance& in);
  void SetupProcessing(Instance& in, double rate, int32_t block);
  void SetActive(Instance& in, bool state);
  void SetProcessing(Instance& in, bool state);
  void ProcessorQueries(Instance& in);
  void GetState(Instance& in, bool controller_side);
  void SetState(Instance& in, int side);
  void ParameterCalls(Instance& in);
  void TextCalls(Instance& in);
  void UnitCalls(Instance& in);
  void ViewCalls(Instance& in);
  void HandlerCall(Instance& in);

  std::vector<uint8_t> BlobToLoad();
  void RoundTrip(const std::vector<uint8_t>& blob);
  void FillAutomation(int32_t frames);
  void FillEvents(int32_t frames);

  Dice dice_;
  std::shared_ptr<hostkit::Module> module_;
  BlobPool& pool_;
  Tally& tally_;
  bool concurrent_;
  std::string name_;

  // Process scratch, sized once for the longest block sent.
  std::vector<float> audio_;
  hostkit::ParameterChanges changes_;
  hostkit::EventList events_, out_events_;
  vst3::ProcessContext transport_{};
};

}  // namespace cli::stress
