// state: state saved and loaded from the controller thread while the audio thread processes.
// Nothing but the loads changes this instance's state, so every save must give back exactly
// the blob last loaded (or, after a refused one, the one before it), and every block must
// stay finite while the values move under it.
#include <atomic>
#include <thread>

#include "cli/stress/crew.h"
#include "cli/stress/dice.h"
#include "cli/stress/scenarios.h"
#include "cli/stress/stereo_block.h"
#include "cli/stress/violation.h"
#include "hostkit/guitar_signal.h"

namespace cli::stress {
namespace {

constexpr double kRate = 48000;
constexpr int32_t kMaxBlock = 512;
constexpr int32_t kDonors = 6;

// Blobs saved by instances with settings of their own.
std::vector<std::vector<uint8_t>> DonorBlobs(const SubjectMaker& make, Dice& dice) {
  std::vector<std::vector<uint8_t>> blobs;
  for (int32_t i = 0; i < kDonors; ++i) {
    auto donor = make();
    donor->Start(kRate, kMaxBlock);
    for (uint32_t id : donor->ParameterIds())
      if (dice.Chance(0.8)) donor->SetValue(id, dice.Unit());
    blobs.push_back(donor->SaveState());
    donor->Close();
  }
  return blobs;
}

// What no host may get loaded: a blob cut short anywhere, or one with a wrong first byte.
std::vector<uint8_t> Refusable(const std::vector<uint8_t>& blob, Dice& dice) {
  std::vector<uint8_t> bad = blob;
  if (dice.Chance(0.2) && !bad.empty()) {
    bad[0] ^= 0x20;
  } else {
    bad.resize(size_t(dice.Below(int32_t(blob.size()))));
  }
  return bad;
}

std::string Describe(const std::vector<uint8_t>& blob, size_t full) {
  if (blob.size() == full)
    return "a " + std::to_string(full) + "-byte blob with a wrong first byte";
  return "a blob cut to " + std::to_string(blob.size()) + " of " + std::to_string(full) + " bytes";
}

}  // namespace

std::string RunStateScenario(const SubjectMaker& make, const ScenarioOptions& o) {
  Dice dice(o.seed);
  const auto blobs = DonorBlobs(make, dice);
  const std::vector<float> signal = hostkit::GuitarSignal(3, kRate);
  auto subject = make();
  subject->Start(kRate, kMaxBlock);

  std::atomic<int64_t> blocks{0};
  int32_t loaded = 0, refused = 0;
  Crew crew;
  crew.Start([&] {
    Dice audio(o.seed ^ 0xA0D10);
    StereoBlock block(kMaxBlock);
    int64_t position = 0;
    while (!crew.Stopping()) {
      const int32_t frames = audio.Chance(0.5) ? kMaxBlock : 1 + audio.Below(kMaxBlock);
      block.Fill(signal, position, frames, 11, 1);
      position += frames;
      if (!subject->Process(block.In(), block.Out(), frames, {}))
        throw Violation("IAudioProcessor.process refused a block during state loads");
      if (block.FirstNonFinite(frames) >= 0)
        throw Violation("block " + std::to_string(blocks.load()) +
                        " has a non-finite sample during state loads");
      blocks.fetch_add(1);
    }
  });
  crew.Start([&] {
    std::vector<uint8_t> current = subject->SaveState();
    for (int32_t r = 0; r < o.rounds && !crew.Stopping(); ++r) {
      const auto& donor = blobs[size_t(dice.Below(kDonors))];
      const bool good = dice.Chance(0.7);
      const std::vector<uint8_t> blob = good ? donor : Refusable(donor, dice);
      const std::string what =
          good ? "a blob another instance saved" : Describe(blob, donor.size());
      // Each load lands between other blocks than the one before.
      for (const int64_t seen = blocks.load(); blocks.load() < seen + 2 && !crew.Stopping();)
        std::this_thread::yield();
      const bool took = subject->LoadState(blob);
      if (took != good)
        throw Violation("setState " + std::string(took ? "took " : "refused ") + what);
      if (took) current = blob;
      (took ? loaded : refused)++;
      if (subject->SaveState() != current)
        throw Violation("after setState of " + what + ", getState gives a blob that is " +
                        (took ? "not the one loaded" : "not the one before"));
    }
    crew.Stop();
  });
  crew.Join();
  subject->Close();
  return std::to_string(loaded) + " blobs loaded and " + std::to_string(refused) +
         " refused under " + std::to_string(blocks.load()) +
         " processed blocks: every block finite, every save the last blob loaded";
}

}  // namespace cli::stress
