/*
 * Turns rows of the control table into framework parameters. Range, unit, curvature and default
 * come from the row, and a switch then adds the text conversion, with labels for the two controls
 * that name their options. The two hidden outputs are built separately, with ranges fixed here.
 */
#include "tarnel/controls.h"

#include <charconv>
#include <cmath>

#include "heddle/param/builder.h"
#include "heddle/param/fold.h"
#include "heddle/param/number.h"
#include "tarnel/dsp/amp_coefficients.h"
#include "tarnel/dsp/amp_values.h"

namespace tarnel {

using heddle::Result;
using heddle::param::Builder;

std::string FormatPlain(double plain) {
  double single = static_cast<float>(plain);
  if (!std::isfinite(single)) return heddle::FormatG(single);
  // A host may set a locale whose decimal separator is a comma; to_chars, unlike printf,
  // ignores it.
  char buf[32];
  // The longest result, such as -1.235e-38, is far shorter than the buffer, so the error code
  // needs no check. 20000 gives 2e+04.
  auto end = std::to_chars(buf, buf + sizeof buf, single, std::chars_format::general, 4).ptr;
  return std::string(buf, end);
}

namespace {

// A matching name yields its index, so "Radio" in the model list gives 2; other text is parsed as
// a number. The lambda copies the array, so it does not depend on the caller's reference.
template <size_t N>
heddle::param::ParseFunc ParseChoice(const std::array<std::string_view, N>& names) {
  return [names](std::string_view text) -> Result<double> {
    std::string_view trimmed = heddle::param::TrimSpace(text);
    for (size_t i = 0; i < N; ++i)
      if (heddle::param::EqualFold(trimmed, names[i])) return static_cast<double>(i);
    return heddle::param::ParseNumber(trimmed);
  };
}

}  // namespace

std::shared_ptr<heddle::param::Parameter> MakeControl(Control c) {
  const ControlDefinition& d = Definition(c);
  Builder b = heddle::param::Continuous(Id(c), std::string(d.name));
  b.Range(d.min, d.max);
  if (!d.unit.empty()) b.Unit(std::string(d.unit));
  if (d.log_factor > 0) b.Logarithmic(d.log_factor);
  b.Default(d.default_plain);
  switch (c) {
    // Hosts that list the choices see the labels; the values stay continuous, since the engine
    // rounds them itself.
    case Control::kModel:
      // ModelNumber keeps the index within the array even for NaN. Halves go to the even model:
      // 2.5 shows entry 2, 3.5 entry 4.
      b.Formatter([](double plain) { return std::string(kModelNames[dsp::ModelNumber(plain)]); },
                  ParseChoice(kModelNames));
      b.Labels({kModelNames.begin(), kModelNames.end()});
      break;
    case Control::kProcess:
      // The threshold must match the engine's own stereo test, or the text would contradict the
      // sound; exactly 0.5 is MONO in both.
      b.Formatter([](double plain) { return std::string(kProcessNames[plain > 0.5 ? 1 : 0]); },
                  ParseChoice(kProcessNames));
      b.Labels({kProcessNames.begin(), kProcessNames.end()});
      break;
    default:
      b.Formatter(FormatPlain, nullptr);
  }
  return b.Build();
}

// The range 0 to 15 covers every combination of four flag bits.
std::shared_ptr<heddle::param::Parameter> MakeTrimFlagsOutput() {
  return heddle::param::Continuous(kTrimFlagsId, "Trim Flags")
      .Range(0, 15)
      .Steps(15)
      .Default(dsp::kModelLatch)
      .Output()
      .AddFlags(heddle::param::kHidden)
      .Build();
}

std::shared_ptr<heddle::param::Parameter> MakeSampleRateOutput() {
  return heddle::param::Continuous(kSampleRateId, "Sample Rate")
      .Range(0, kMaxSampleRate)
      .Steps(static_cast<int32_t>(kMaxSampleRate))
      .Unit("Hz")
      .Output()
      .AddFlags(heddle::param::kHidden)
      .Build();
}

}  // namespace tarnel
