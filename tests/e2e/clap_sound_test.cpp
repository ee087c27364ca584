// The CLAP edition against the VST 3 edition as `tarnel-host render` plays it: the same input,
// start values and automation inside the blocks give the same samples, bit for bit, at every
// block size, for mono and stereo input, and again after a state saved by the CLAP edition is
// loaded into both. The state blob itself crosses between the CLAP, VST 3 and LV2 editions.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/lv2_host.h"
#include "hostkit/clap_audio.h"
#include "hostkit/clap_events.h"
#include "hostkit/clap_host.h"
#include "hostkit/guitar_signal.h"
#include "hostkit/plugin.h"
#include "hostkit/test_bundle.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int64_t kFrames = kRate;  // one second

// One automation point: a plain value at an absolute frame.
struct Point {
  int64_t frame;
  uint32_t id;
  double plain;
};

// Every model in turn, mono and stereo processing, soft and hard drive (the trim history), and
// moves of every other control, at frames that fall inside blocks of every size tested. No
// point repeats the value its control already has.
std::vector<Point> Automation() {
  std::vector<Point> points;
  for (int m = 1; m <= 7; ++m) points.push_back({m * 6007 - 5000, 0, double(m % 7)});
  for (int k = 0; k < 6; ++k) {
    const int64_t at = 3001 + k * 7919;
    points.push_back({at, 1, k % 2 ? 35.0 + k : -45.0 - k});
    points.push_back({at + 11, 4, double(k % 2 == 0)});
    points.push_back({at + 500, 3, -9.0 + 2.5 * k});
    points.push_back({at + 1201, 2, -60.0 + 23 * k});
    points.push_back({at + 2333, 5, 40.0 + 300 * k});
    points.push_back({at + 2334, 6, 5.0 + 15 * k});
    points.push_back({at + 3001, 7, -100.0 + 9 * k});
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const Point& a, const Point& b) { return a.frame < b.frame; });
  return points;
}

// The values tarnel-host sends with the first block, which all move their control.
const std::map<uint32_t, double> kStart = {{1, -30}, {3, -6}, {7, -60}};

std::vector<float> Input(int channels) {
  const std::vector<float> guitar = hostkit::GuitarSignal(double(kFrames) / kRate, kRate);
  std::vector<float> samples;
  for (int64_t f = 0; f < kFrames; ++f)
    for (int c = 0; c < channels; ++c) samples.push_back(guitar[size_t((f + c * 331) % kFrames)]);
  return samples;
}

void WriteWav(const fs::path& path, const std::vector<float>& samples, int channels) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(sf_writef_float(f, samples.data(), sf_count_t(samples.size()) / channels),
            sf_count_t(samples.size()) / channels);
  sf_close(f);
}

std::vector<float> ReadWav(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<float> samples(size_t(info.frames * info.channels));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  return samples;
}

// `tarnel-host render` of the VST 3 bundle, with --float so that nothing is rounded.
std::vector<float> RenderVst3(const fs::path& dir, const fs::path& input, int block,
                              const fs::path* state) {
  const fs::path automation = dir / "automation.txt", output = dir / "vst3.wav";
  {
    std::ofstream a(automation);
    a.precision(17);
    for (const Point& p : Automation())
      a << double(p.frame) / kRate << " " << p.id << " " << p.plain << "\n";
  }
  std::string command = std::string(TARNEL_HOST) + " render '" + TARNEL_VST3_BUNDLE + "' '" +
                        input.string() + "' '" + output.string() + "' --float --block " +
                        std::to_string(block) + " --automation '" + automation.string() + "'";
  for (const auto& [id, v] : kStart)
    command += " --set " + std::to_string(id) + "=" + std::to_string(v);
  if (state) command += " --state '" + state->string() + "'";
  command += " > '" + (dir / "render.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadWav(output);
}

// The CLAP instance fed as the VST 3 edition is: per block, the start values and the points
// it holds go into one queue per parameter (in the order each first appears), and the
// instance applies them by offset, queue order breaking ties. A CLAP host sends events in time
// order, so they go out in that order.
std::vector<float> RenderClap(hostkit::ClapInstance& plugin, const std::vector<float>& input,
                              int channels, uint32_t block) {
  hostkit::ClapAudio audio(block);
  hostkit::ClapInputEvents events(256);
  const std::vector<Point> points = Automation();
  size_t next = 0;
  std::vector<float> out;
  out.reserve(size_t(kFrames) * 2);
  for (int64_t start = 0; start < kFrames; start += block) {
    const uint32_t n = uint32_t(std::min<int64_t>(block, kFrames - start));
    std::vector<std::pair<uint32_t, std::vector<Point>>> queues;
    auto add = [&](const Point& p) {
      auto q = std::find_if(queues.begin(), queues.end(), [&](auto& e) { return e.first == p.id; });
      if (q == queues.end()) q = queues.insert(queues.end(), {p.id, {}});
      q->second.push_back(p);
    };
    if (start == 0)
      for (const auto& [id, v] : kStart) add({0, id, v});
    for (; next < points.size() && points[next].frame < start + n; ++next)
      add({points[next].frame - start, points[next].id, points[next].plain});
    std::vector<Point> ordered;
    for (auto& q : queues) ordered.insert(ordered.end(), q.second.begin(), q.second.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Point& a, const Point& b) { return a.frame < b.frame; });
    events.Clear();
    for (const Point& p : ordered)
      EXPECT_TRUE(events.AddParamValue(uint32_t(p.frame), p.id, p.plain));
    for (uint32_t i = 0; i < n; ++i)
      for (int c = 0; c < 2; ++c)
        audio.In(c)[i] = input[size_t(start + i) * size_t(channels) + size_t(c % channels)];
    EXPECT_EQ(audio.Process(plugin.Raw(), n, &events), clap::CLAP_PROCESS_CONTINUE);
    for (uint32_t i = 0; i < n; ++i) {
      out.push_back(audio.Out(0)[i]);
      out.push_back(audio.Out(1)[i]);
    }
  }
  return out;
}

std::shared_ptr<hostkit::ClapLibrary> Library() {
  static const auto kLibrary = hostkit::ClapLibrary::Open(TARNEL_CLAP_FILE);
  return kLibrary;
}

size_t Differences(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += std::memcmp(&a[i], &b[i], sizeof(float)) != 0;
  return n;
}

class ClapSound : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("clap_sound_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  hostkit::ClapHost host_;
};

TEST_F(ClapSound, EveryBlockSizeAndInputSoundsBitForBitAsTheVst3Edition) {
  for (const int channels : {1, 2}) {
    const std::vector<float> input = Input(channels);
    const fs::path wav = dir_ / ("in" + std::to_string(channels) + ".wav");
    WriteWav(wav, input, channels);
    for (const uint32_t block : {1u, 64u, 257u, 1024u}) {
      const std::string what =
          std::to_string(channels) + " channel(s), blocks of " + std::to_string(block);
      hostkit::ClapInstance clap(Library(), host_);
      clap.Start(kRate, block);
      const std::vector<float> ours = RenderClap(clap, input, channels, block);
      const std::vector<float> theirs = RenderVst3(dir_, wav, int(block), nullptr);
      ASSERT_EQ(theirs.size(), ours.size()) << what;
      EXPECT_EQ(Differences(ours, theirs), 0u) << what;

      // The state the CLAP edition saved plays the same in both editions.
      const fs::path state = dir_ / "state.bin";
      const std::vector<uint8_t> blob = clap.SaveState();
      std::ofstream(state, std::ios::binary)
          .write(reinterpret_cast<const char*>(blob.data()), std::streamsize(blob.size()));
      hostkit::ClapInstance restored(Library(), host_);
      ASSERT_TRUE(restored.Init());
      ASSERT_TRUE(restored.LoadState(blob));
      ASSERT_TRUE(restored.Activate(kRate, 1, block) && restored.StartProcessing());
      const std::vector<float> again = RenderClap(restored, input, channels, block);
      EXPECT_EQ(Differences(again, RenderVst3(dir_, wav, int(block), &state)), 0u)
          << what << ", after the state round trip";
      EXPECT_NE(Differences(again, ours), 0u) << "the loaded state starts from other values";
    }
  }
}

// What one edition saves, the others load and save again unchanged.
TEST_F(ClapSound, TheStateBlobCrossesBetweenTheEditions) {
  hostkit::ClapInstance clap(Library(), host_);
  clap.Start(kRate, 1024);
  RenderClap(clap, Input(2), 2, 1024);
  const std::vector<uint8_t> from_clap = clap.SaveState();

  auto vst3 = hostkit::Plugin::Create(hostkit::OpenTestBundle());
  vst3->Initialize();
  vst3->SetState(from_clap);
  EXPECT_EQ(vst3->GetState(), from_clap);
  lv2test::UridMap map;
  lv2test::Instance lv2(kRate, {map.Feature()});
  lv2test::Properties props;
  props[map.Map(lv2test::kStateKey)] = {map.Map(LV2_ATOM__Chunk), from_clap};
  ASSERT_EQ(lv2.Restore(props), LV2_STATE_SUCCESS);
  lv2test::Properties saved;
  ASSERT_EQ(lv2.Save(saved), LV2_STATE_SUCCESS);
  EXPECT_EQ(saved[map.Map(lv2test::kStateKey)].bytes, from_clap);

  // And back: the VST 3 edition's programs and edits, into a fresh CLAP instance.
  vst3->SetNormalized(8, 1.0);
  vst3->SetNormalized(2, 0.25);
  const std::vector<uint8_t> from_vst3 = vst3->GetState();
  ASSERT_NE(from_vst3, from_clap);
  hostkit::ClapInstance other(Library(), host_);
  ASSERT_TRUE(other.Init());
  ASSERT_TRUE(other.LoadState(from_vst3, 5));
  EXPECT_EQ(other.SaveState(), from_vst3);
  hostkit::ClapInstance from_lv2(Library(), host_);
  ASSERT_TRUE(from_lv2.Init());
  ASSERT_TRUE(from_lv2.LoadState(saved[map.Map(lv2test::kStateKey)].bytes));
  EXPECT_EQ(from_lv2.SaveState(), from_clap);
  vst3->Close();
}

}  // namespace
