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

std::string FormatPlain(double plain) {
  double single = static_cast<float>(plain);
  if (!std::isfinite(single)) return heddle::FormatG(single);
  // to_chars, unlike printf, ignores the host's locale: a decimal point, never a comma.
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, single, std::chars_format::general, 4).ptr;
  return std::string(buf, end);
}

namespace {

template <size_t N>
heddle::param::ParseFunc ParseChoice(const std::array<std::string_view, N>& names) {
  return [names](std::string_view text) -> Result<double> {
    std::string_view trimmed = heddle::param::TrimSpace(text);
    for (size_t i = 0; i < N; ++i)
      if (heddle::param::EqualFold(trimmed, names[i])) return static_cast<double>(i);
    return heddle::param::ParseNumber(trimmed);
  };
}

struct ControlSpec {
  const char* name;
  const char* unit;
  double min, max, default_plain;
};

constexpr ControlSpec kSpecs[kControlCount] = {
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

std::shared_ptr<heddle::param::Parameter> MakeControl(uint32_t id) {
  const ControlSpec& s = kSpecs[id];
  Builder b = heddle::param::New(id, s.name);
  b.Range(s.min, s.max);
  if (*s.unit) b.Unit(s.unit);
  if (id == 5) b.Logarithmic(1000);
  b.Default(s.default_plain);
  switch (id) {
    case 0:
      b.Formatter([](double plain) { return std::string(kModelNames[dsp::ModelNumber(plain)]); },
                  ParseChoice(kModelNames));
      break;
    case 4:
      b.Formatter([](double plain) { return std::string(kProcessNames[plain > 0.5 ? 1 : 0]); },
                  ParseChoice(kProcessNames));
      break;
    default:
      b.Formatter(FormatPlain, nullptr);
  }
  return b.Build();
}

}  // namespace tarnel
