#include "tarnel/editor/value_text.h"

#include <charconv>
#include <cmath>

#include "tarnel/control_table.h"
#include "tarnel/dsp/amp_coefficients.h"

namespace tarnel::editor {

std::string Rounded(double plain, int decimals) {
  const double unit = std::pow(10.0, decimals);
  // Adding zero turns -0 into +0.
  const double r = std::round(plain * unit) / unit + 0.0;
  // to_chars ignores the locale and gives the shortest text that reads back as r.
  char buf[64];
  auto [end, err] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed);
  if (err != std::errc()) return "";
  return std::string(buf, end);
}

std::string ValueText(Control c, double plain) {
  switch (c) {
    case Control::kModel:
      return std::string(kModelNames[dsp::ModelNumber(plain)]);
    case Control::kDrive:
      return Rounded(plain, 1);
    case Control::kBias:
    case Control::kHpfResonance:
      return Rounded(plain, 1) + " %";
    case Control::kOutput:
    case Control::kNoise:
      return Rounded(plain, 1) + " dB";
    case Control::kProcess:
      return std::string(kProcessNames[plain > 0.5 ? 1 : 0]);
    case Control::kHpfFrequency:
      return (plain < 100 ? Rounded(plain, 1) : Rounded(plain, 0)) + " Hz";
  }
  return "";
}

}  // namespace tarnel::editor
