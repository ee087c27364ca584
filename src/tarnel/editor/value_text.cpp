#include "tarnel/editor/value_text.h"

#include <charconv>
#include <cmath>

#include "tarnel/controls.h"
#include "tarnel/dsp/amp_coefficients.h"

namespace tarnel::editor {

std::string rounded(double plain, int decimals) {
  const double unit = std::pow(10.0, decimals);
  // Adding zero turns -0 into +0.
  const double r = std::round(plain * unit) / unit + 0.0;
  // to_chars ignores the locale and gives the shortest text that reads back as r.
  char buf[64];
  auto [end, err] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed);
  if (err != std::errc()) return "";
  return std::string(buf, end);
}

std::string valueText(uint32_t id, double plain) {
  switch (id) {
    case 0:
      return std::string(modelNames[dsp::modelNumber(plain)]);
    case 1:
      return rounded(plain, 1);
    case 2:
    case 6:
      return rounded(plain, 1) + " %";
    case 3:
    case 7:
      return rounded(plain, 1) + " dB";
    case 4:
      return std::string(processNames[plain > 0.5 ? 1 : 0]);
    case 5:
      return (plain < 100 ? rounded(plain, 1) : rounded(plain, 0)) + " Hz";
  }
  return "";
}

}  // namespace tarnel::editor
