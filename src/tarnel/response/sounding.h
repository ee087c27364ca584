// What the listener currently hears, as a value the editor can compare, and the curves its
// screen draws from it: the tone path's response and the clipper's wave shape.
#pragma once

#include <cstdint>

#include "tarnel/dsp/amp_engine.h"
#include "tarnel/dsp/amp_values.h"

namespace tarnel::response {

class Tone;
class WaveShape;

struct Sounding {
  dsp::Values values{};  // plain control values, as the processor's Settings() gives them
  uint32_t flags = 0;
  double rate = 44100;  // 44100 while the processor has no rate yet

  bool operator==(const Sounding&) const = default;

  // The tone path without Drive, Output and the trim history, but with the model latch.
  response::Tone tone() const;
  // What of this the tone depends on: equal ones have the same tone.
  Sounding ToneInputs() const;
  // One sine period through drive and clipper, normalized so that the crest is exactly 1.
  response::WaveShape Shape() const;
};

// An engine configured for analysis only; its rings and filter states are never used.
class Tone {
 public:
  explicit Tone(const Sounding& heard);
  // Magnitude of input high-pass and trim, cabinet comb, low-pass chain and final
  // high-pass at frequency (Hz); minus infinity when Silent().
  double Decibels(double frequency) const;
  // The final high-pass pole is 0: the engine outputs silence.
  bool Silent() const { return engine_.highpass == 0; }

 private:
  dsp::AmpEngine engine_;
};

class WaveShape {
 public:
  explicit WaveShape(const Sounding& heard);
  // phase 0..1 is one period; 0.25 gives 1 and 0.75 gives -1.
  double operator()(double phase) const;

 private:
  dsp::AmpEngine engine_;
  double peak_;
};

}  // namespace tarnel::response
