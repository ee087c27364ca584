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
  uint64_t bits() { return rng_(); }
  int32_t below(int32_t n) { return n <= 1 ? 0 : int32_t(rng_() % uint64_t(n)); }
  bool chance(double p) { return unit() < p; }
  double unit() { return double(rng_() >> 11) * 0x1p-53; }
  template <typename T, size_t N>
  const T& pick(const T (&options)[N]) {
    return options[size_t(below(int32_t(N)))];
  }
  // Mostly [0, 1], sometimes out of range, NaN, infinite or tiny.
  double oddNormalized();
  // A parameter ID: mostly the plug-in's own, sometimes unknown ones.
  uint32_t parameterId(int32_t count);
  // An index around [0, count): valid ones, the ends, far outside.
  int32_t index(int32_t count);

 private:
  std::mt19937_64 rng_;
};

// Blobs the plug-in wrote, shared by every thread and instance as material for setState.
class BlobPool {
 public:
  void add(std::vector<uint8_t> blob);
  // Empty when nothing was saved yet.
  std::vector<uint8_t> any(Dice& dice) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::vector<uint8_t>> blobs_;
};

// One plug-in instance and what the host knows about it from the answers it got.
struct Instance {
  std::unique_ptr<hostkit::Plugin> plugin;
  std::atomic<bool> processing{false};  // the last accepted setProcessing was true
  std::atomic<int32_t> maxBlock{8192};  // of the last accepted setupProcessing
  std::atomic<double> rate{48000};      // likewise
  // Frames processed since anything but audio reached the instance. The engine steps its
  // coefficients without touching its filter states, so right after a change the output
  // may ring far above its steady-state bound.
  std::atomic<int64_t> settledFrames{0};
};

struct Tally {
  std::atomic<uint64_t> calls{0}, processCalls{0}, processedFrames{0}, roundTrips{0}, instances{0};
};

// Makes random calls on instances and checks each answer. One caller per thread; the
// instance, module, pool and tally may be shared.
class Caller {
 public:
  Caller(uint64_t seed, std::shared_ptr<hostkit::Module> module, BlobPool& pool, Tally& tally,
         bool concurrent);

  Dice& dice() { return dice_; }

  std::unique_ptr<Instance> create();
  // Plugin::close, whose reference checks become violations.
  void close(std::unique_ptr<Instance> instance);

  void factoryCall();
  // Any call a host may make from its main thread, lifecycle and setup included.
  void anyCall(Instance& in);
  // The calls a host makes from its UI thread while audio runs: controller and state.
  void controllerCall(Instance& in);
  void process(Instance& in);

  // The usual opening: initialize, handler, stereo buses, setup, active and processing.
  void bringUp(Instance& in, double rate, int32_t maxBlock);
  void bringDown(Instance& in);

  // Sample rates and block sizes hosts have been seen to set up with, odd ones included.
  double oddRate();
  int32_t oddBlock();

 private:
  void begin(std::string name);
  void expect(bool ok, const std::string& what) const;
  void expectResult(int32_t result, std::initializer_list<int32_t> allowed) const;

  void initialize(Instance& in);
  void terminate(Instance& in);
  void referenceCalls(Instance& in);
  void busCalls(Instance& in);
  void arrangements(Instance& in);
  void setupProcessing(Instance& in, double rate, int32_t block);
  void setActive(Instance& in, bool state);
  void setProcessing(Instance& in, bool state);
  void processorQueries(Instance& in);
  void getState(Instance& in, bool controllerSide);
  void setState(Instance& in, int side);
  void parameterCalls(Instance& in);
  void textCalls(Instance& in);
  void unitCalls(Instance& in);
  void viewCalls(Instance& in);
  void handlerCall(Instance& in);

  std::vector<uint8_t> blobToLoad();
  void roundTrip(const std::vector<uint8_t>& blob);
  void fillAutomation(int32_t frames);
  void fillEvents(int32_t frames);

  Dice dice_;
  std::shared_ptr<hostkit::Module> module_;
  BlobPool& pool_;
  Tally& tally_;
  bool concurrent_;
  std::string name_;

  // Process scratch, sized once for the longest block sent.
  std::vector<float> audio_;
  hostkit::ParameterChanges changes_;
  hostkit::EventList events_, outEvents_;
  vst3::ProcessContext transport_{};
};

}  // namespace cli::stress
