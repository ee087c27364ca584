// The texts the amp head prints for each control.
#include <gtest/gtest.h>

#include <cmath>

#include "tarnel/editor/layout.h"
#include "tarnel/editor/value_text.h"
#include "tarnel/processor.h"

namespace {

using tarnel::editor::ValueText;

struct TextCase {
  uint32_t id;
  double plain;
  const char* text;
};

TEST(EditorValueText, RoundsHalvesAwayFromZeroInShortestFixedForm) {
  const TextCase cases[] = {
      {1, 12.5, "12.5"},        {1, 12.50, "12.5"},
      {1, 12.25, "12.3"},                                   // an exact binary half
      {1, -12.25, "-12.3"},     {1, -0.04, "0"},            // rounds to a negative zero
      {1, 0.04, "0"},           {1, double(0.05f), "0.1"},  // the float32 lies just above the half
      {1, -100, "-100"},        {1, 99.99, "100"},
      {2, 33.333, "33.3 %"},    {2, -0.75, "-0.8 %"},
      {6, 100, "100 %"},        {6, 0, "0 %"},
      {3, -20, "-20 dB"},       {3, 3.9f, "3.9 dB"},
      {7, -75, "-75 dB"},       {7, -119.96, "-120 dB"},
      {5, 2, "2 Hz"},           {5, 99.94, "99.9 Hz"},
      {5, 99.96, "100 Hz"},  // below 100 with one decimal, which rounds up to 100
      {5, 100, "100 Hz"},       {5, 100.4, "100 Hz"},
      {5, 100.5, "101 Hz"},     {5, 565.5, "566 Hz"},
      {5, 19999.6, "20000 Hz"}, {0, 0, "D.I."},
      {0, 1, "Spkr Sim"},       {0, 2.5, "Radio"},  // halves go to the even model
      {0, 3.5, "MB 8\""},                           // ... in both directions
      {0, 4, "MB 8\""},         {0, 5, "4x12 ^"},
      {0, 6.7, "4x12 >"},       {0, -1, "D.I."},
      {4, 0, "MONO"},           {4, 0.5, "MONO"},
      {4, 0.51, "STEREO"},      {4, 1, "STEREO"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(ValueText(c.id, c.plain), c.text) << "id " << c.id << " plain " << c.plain;
}

// What each control shows for a normalized value goes through the processor's plain mapping.
TEST(EditorValueText, ControlsFormatTheProcessorsPlainValues) {
  tarnel::Processor p;
  const auto layout = tarnel::editor::Layout(p);
  auto format = [&](uint32_t id, double normalized) {
    for (const auto& c : layout.controls)
      if (c->common().id == id) return c->common().format(normalized);
    return std::string("no control");
  };
  struct FormatCase {
    uint32_t id;
    double normalized;
    const char* text;
  };
  const FormatCase cases[] = {
      {1, 0.5625, "12.5"},  // -100 + 200 · 0.5625
      {1, 0.5, "0"},        // the default program's exact plain value
      {2, 0, "-100 %"},      {3, 0.25, "-10 dB"},   {6, 0.333, "33.3 %"},
      {7, 0.45, "-75 dB"},  // -120 + 100 · 0.45
      {0, 2.0 / 6, "Radio"}, {0, 2.5 / 6, "Radio"}, {0, 1, "4x12 >"},
      {4, 0.49, "MONO"},     {4, 0.51, "STEREO"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(format(c.id, c.normalized), c.text) << "id " << c.id << " at " << c.normalized;

  // HPF Frequency is logarithmic over 2..20000 Hz: 2 + 19998·(1001^n − 1)/1000.
  const double at100 = std::log1p(98.0 / 19998 * 1000) / std::log1p(1000.0);
  EXPECT_EQ(format(5, at100), "100 Hz");
  EXPECT_EQ(format(5, 0), "2 Hz");
  EXPECT_EQ(format(5, 1), "20000 Hz");
  const double at50 = std::log1p(48.0 / 19998 * 1000) / std::log1p(1000.0);
  EXPECT_EQ(format(5, at50), "50 Hz");
}

}  // namespace
