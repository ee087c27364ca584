// The texts the amp head prints for each control.
#include <gtest/gtest.h>

#include <cmath>

#include "tarnel/editor/layout.h"
#include "tarnel/editor/value_text.h"
#include "tarnel/processor.h"
#include "tarnel/readout_of.h"

namespace {

using tarnel::editor::ValueText;

using tarnel::Control;
constexpr Control kModel = Control::kModel, kDrive = Control::kDrive, kBias = Control::kBias,
                  kOutput = Control::kOutput, kProcess = Control::kProcess,
                  kHpf = Control::kHpfFrequency, kResonance = Control::kHpfResonance,
                  kNoise = Control::kNoise;

struct TextCase {
  Control control;
  double plain;
  const char* text;
};

TEST(EditorValueText, RoundsHalvesAwayFromZeroInShortestFixedForm) {
  const TextCase cases[] = {
      {kDrive, 12.5, "12.5"},
      {kDrive, 12.50, "12.5"},
      {kDrive, 12.25, "12.3"},  // an exact binary half
      {kDrive, -12.25, "-12.3"},
      {kDrive, -0.04, "0"},  // rounds to a negative zero
      {kDrive, 0.04, "0"},
      {kDrive, double(0.05f), "0.1"},  // the float32 lies just above the half
      {kDrive, -100, "-100"},
      {kDrive, 99.99, "100"},
      {kBias, 33.333, "33.3 %"},
      {kBias, -0.75, "-0.8 %"},
      {kResonance, 100, "100 %"},
      {kResonance, 0, "0 %"},
      {kOutput, -20, "-20 dB"},
      {kOutput, 3.9f, "3.9 dB"},
      {kNoise, -75, "-75 dB"},
      {kNoise, -119.96, "-120 dB"},
      {kHpf, 2, "2 Hz"},
      {kHpf, 99.94, "99.9 Hz"},
      {kHpf, 99.96, "100 Hz"},  // below 100 with one decimal, which rounds up to 100
      {kHpf, 100, "100 Hz"},
      {kHpf, 100.4, "100 Hz"},
      {kHpf, 100.5, "101 Hz"},
      {kHpf, 565.5, "566 Hz"},
      {kHpf, 19999.6, "20000 Hz"},
      {kModel, 0, "D.I."},
      {kModel, 1, "Spkr Sim"},
      {kModel, 2.5, "Radio"},   // halves go to the even model
      {kModel, 3.5, "MB 8\""},  // ... in both directions
      {kModel, 4, "MB 8\""},
      {kModel, 5, "4x12 ^"},
      {kModel, 6.7, "4x12 >"},
      {kModel, -1, "D.I."},
      {kProcess, 0, "MONO"},
      {kProcess, 0.5, "MONO"},
      {kProcess, 0.51, "STEREO"},
      {kProcess, 1, "STEREO"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(ValueText(c.control, c.plain), c.text)
        << "control " << tarnel::Id(c.control) << " plain " << c.plain;
}

// What each control shows for a normalized value goes through the processor's plain mapping.
TEST(EditorValueText, ControlsFormatTheProcessorsPlainValues) {
  tarnel::AmpProcessor p;
  const auto layout = tarnel::editor::Layout(tarneltest::ReadoutOf(p), "Tarnel");
  auto format = [&](Control control, double normalized) {
    for (const auto& c : layout.controls)
      if (c->common().id == tarnel::Id(control)) return c->common().format(normalized);
    return std::string("no control");
  };
  struct FormatCase {
    Control control;
    double normalized;
    const char* text;
  };
  const FormatCase cases[] = {
      {kDrive, 0.5625, "12.5"},  // -100 + 200 · 0.5625
      {kDrive, 0.5, "0"},        // the default program's exact plain value
      {kBias, 0, "-100 %"},       {kOutput, 0.25, "-10 dB"},  {kResonance, 0.333, "33.3 %"},
      {kNoise, 0.45, "-75 dB"},  // -120 + 100 · 0.45
      {kModel, 2.0 / 6, "Radio"}, {kModel, 2.5 / 6, "Radio"}, {kModel, 1, "4x12 >"},
      {kProcess, 0.49, "MONO"},   {kProcess, 0.51, "STEREO"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(format(c.control, c.normalized), c.text)
        << "control " << tarnel::Id(c.control) << " at " << c.normalized;

  // HPF Frequency is logarithmic over 2..20000 Hz: 2 + 19998·(1001^n − 1)/1000.
  const double at100 = std::log1p(98.0 / 19998 * 1000) / std::log1p(1000.0);
  EXPECT_EQ(format(kHpf, at100), "100 Hz");
  EXPECT_EQ(format(kHpf, 0), "2 Hz");
  EXPECT_EQ(format(kHpf, 1), "20000 Hz");
  const double at50 = std::log1p(48.0 / 19998 * 1000) / std::log1p(1000.0);
  EXPECT_EQ(format(kHpf, at50), "50 Hz");
}

}  // namespace
