// A registry as a plug-in registers it: two controls, a program selector between them (which
// gets no port), a third control that is not automatable (which gets none either) and an
// output between them.
#pragma once

#include <memory>

#include "heddle/param/builder.h"
#include "heddle/param/registry.h"

namespace lv2unit {

inline std::unique_ptr<heddle::param::Registry> TestRegistry() {
  auto r = std::make_unique<heddle::param::Registry>();
  auto gain = heddle::param::Continuous(3, "Gain Trim").Range(-20, 20).Unit("dB").Build();
  auto program =
      heddle::param::Continuous(9, "Program").AddFlags(heddle::param::kProgramChange).Build();
  auto cutoff = heddle::param::Continuous(1, "Cutoff")
                    .Range(20, 20000)
                    .Logarithmic(1000)
                    .Default(1000)
                    .Build();
  auto reduction =
      heddle::param::Continuous(6, "Gain Reduction").Range(-40, 0).Unit("dB").Output().Build();
  auto hidden = heddle::param::Builder(4, "Hidden").Build();
  hidden->flags = 0;
  (void)r->Add({gain, program, reduction, cutoff, hidden});
  return r;
}

}  // namespace lv2unit
