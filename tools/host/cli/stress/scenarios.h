// The scenarios of `tarnel-host stress --scenario NAME`: the situations of real sessions,
// each run to its end and checked. Each returns its one-line summary and throws Violation
// at the first broken promise. The format-neutral ones drive Subjects; the others speak
// VST 3 to the module itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/stress/subject.h"
#include "hostkit/module.h"

namespace cli::stress {

// What the command line sets; each scenario reads the figures it uses.
struct ScenarioOptions {
  uint64_t seed = 0;
  int32_t instances = 32;  // instances: instances
  int32_t editors = 3;     // editors: editors open at once
  int32_t threads = 8;     // instances: processing threads
  int32_t blocks = 200;    // instances: blocks per instance
  int32_t cycles = 20;     // editors: open-close cycles
  int32_t rounds = 100;    // state: loads; sessions: deactivate-setup-activate rounds
  double seconds = 30;     // silence: audio processed
};

std::string RunInstancesScenario(const SubjectMaker& make, const ScenarioOptions& options);
std::string RunStateScenario(const SubjectMaker& make, const ScenarioOptions& options);
std::string RunSilenceScenario(const SubjectMaker& make, const ScenarioOptions& options);
std::string RunSessionsScenario(std::shared_ptr<hostkit::Module> module,
                                const ScenarioOptions& options);
std::string RunEditorsScenario(std::shared_ptr<hostkit::Module> module,
                               const ScenarioOptions& options);
std::string RunHostileScenario(std::shared_ptr<hostkit::Module> module,
                               const ScenarioOptions& options);

}  // namespace cli::stress
