// What the listener currently hears, as a value the editor can compare, and the curves its
// screen draws from it: the tone path's response and the clipper's wave shape.
#pragma once

#include <cstdint>

#include "tarnel/dsp/amp_engine.h"
#include "tarnel/dsp/amp_values.h"

namespace tarnel::response {

class tone;
class waveShape;

struct sounding {
  dsp::Values values{};  // plain control values, as the processor's settings() gives them
  uint32_t flags = 0;
  double rate = 44100;  // 44100 while the processor has no rate yet

  bool operator==(const sounding&) const = default;

  // The tone path without Drive, Output and the trim history, but with the model latch.
  response::tone tone() const;
  // One sine period through drive and clipper, normalized so that the crest is exactly 1.
  response::waveShape shape() const;
};

// An engine configured for analysis only; its rings and filter states are never used.
class tone {
 public:
  explicit tone(const sounding& heard);
  // Magnitude of input high-pass and trim, cabinet comb, low-pass chain and final
  // high-pass at frequency (Hz); minus infinity when silent().
  double decibels(double frequency) const;
  // The final high-pass pole is 0: the engine outputs silence.
  bool silent() const { return engine_.highpass == 0; }

 private:
  dsp::ampEngine engine_;
};

class waveShape {
 public:
  explicit waveShape(const sounding& heard);
  // phase 0..1 is one period; 0.25 gives 1 and 0.75 gives -1.
  double operator()(double phase) const;

 private:
  dsp::ampEngine engine_;
  double peak_;
};

}  // namespace tarnel::response
