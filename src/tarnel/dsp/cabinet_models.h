// The seven cabinet models, in Model order: corner frequencies, trim and comb of the last stages.
#pragma once

#include <array>

#include "tarnel/control_table.h"

namespace tarnel::dsp {

struct CabinetModel {
  double lowpass;                // corner in Hz; 0 = the low-pass sections pass through
  double highpass;               // corner in Hz
  double trim;                   // output gain of the model
  std::array<double, 2> mix;     // comb tap gains
  std::array<double, 2> delays;  // comb tap distances in seconds
};

inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

// Model 5's delays are written as decimals because they are not the nearest doubles to 1/982
// and 1/2402: each lies one unit in the last place away from that fraction.
inline constexpr std::array<CabinetModel, kModelCount> kCabinetModels{{
    {0, 25, 0.5, {0, 0}, {0, 0}},
    {2700, 382, 0.53, {0, 0}, {0, 0}},
    {1685, 25, 1.1, {-1.7, 0.82}, {1.0 / 6546, 1.0 / 4315}},
    {1385, 25, 0.98, {-0.53, 0.21}, {1.0 / 7345, 1.0 / 1193}},
    {1685, 25, 0.96, {-0.85, 0.41}, {1.0 / 6546, 1.0 / 3315}},
    {2795, 459, 0.59, {-0.29, 0.38}, {0.0010183299389002038, 0.0004163197335553705}},
    {1744, 382, 0.3, {-0.96, 1.6}, {1.0 / 356, 1.0 / 1263}},
}};

}  // namespace tarnel::dsp
