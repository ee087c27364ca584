#include "tarnel/controls.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "heddle/param/builder.h"
#include "heddle/param/fold.h"
#include "heddle/param/number.h"
#include "tarnel/dsp/amp_coefficients.h"

namespace tarnel {

using heddle::Result;
using heddle::param::Builder;

std::string formatPlain(double plain) {
  double single = static_cast<float>(plain);
  if (!std::isfinite(single)) return heddle::formatG(single);
  // to_chars, unlike printf, ignores the host's locale: a decimal point, never a comma.
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, single, std::chars_format::general, 4).ptr;
  return std::string(buf, end);
}

namespace {

template <size_t N>
heddle::param::ParseFunc parseChoice(const std::array<std::string_view, N>& names) {
  return [names](std::string_view text) -> Result<double> {
    std::string_view trimmed = heddle::param::trimSpace(text);
    for (size_t i = 0; i < N; ++i)
      if (heddle::param::equalFold(trimmed, names[i])) return static_cast<double>(i);
    return heddle::param::parseNumber(trimmed);
  };
}

struct ControlSpec {
  const char* name;
  const char* unit;
  double min, max, defaultPlain;
};

constexpr ControlSpec specs[controlCount] = {
    {"Model", "", 0, 6, 0},
    {"Drive", "S <> H", -100, 100, 0},
    {"Bias", "%", -100, 100, 0},
    {"Output", "dB", -20, 20, 0},
    {"Process", "", 0, 1, 0},
    {"HPF Frequency", "Hz", 2, 20000, 100},
    {"HPF Resonance", "%", 0, 100, 0},
    {"Noise", "dB", -120, -20, -75},
};

}  // namespace

std::shared_ptr<heddle::param::Parameter> makeControl(uint32_t id) {
  const ControlSpec& s = specs[id];
  Builder b = heddle::param::New(id, s.name);
  b.Range(s.min, s.max);
  if (*s.unit) b.Unit(s.unit);
  if (id == 5) b.Logarithmic(1000);
  b.Default(s.defaultPlain);
  switch (id) {
    case 0:
      b.Formatter([](double plain) { return std::string(modelNames[dsp::modelNumber(plain)]); },
                  parseChoice(modelNames));
      break;
    case 4:
      b.Formatter([](double plain) { return std::string(processNames[plain > 0.5 ? 1 : 0]); },
                  parseChoice(processNames));
      break;
    default:
      b.Formatter(formatPlain, nullptr);
  }
  return b.Build();
}

}  // namespace tarnel
