/*
 * Feeds the plug-in's state calls faulty streams and throws at the first answer that does not fit
 * what happened to the state. RunHostileStreams takes a blob from a donor instance, then runs
 * LoadAll and SaveAll on a second, active instance, once through the component and once through
 * the controller. Both sides are judged by StateOf, which reads the component over a faultless
 * stream, so the controller's calls must carry that same state. The load cases put the earlier
 * state back after themselves, so they do not build on each other.
 */
#include "cli/stress/hostile_streams.h"

#include <functional>
#include <string>

#include "cli/stress/dice.h"
#include "cli/stress/violation.h"
#include "hostkit/memory_stream.h"
#include "hostkit/plugin.h"

namespace cli::stress {
namespace {

using Bytes = std::vector<uint8_t>;

// The state calls of one side: the component's, or the controller's own.
struct Side {
  const char* name;
  std::function<vst3::tresult(vst3::IBStream*)> load, save;
};

// The lambdas hold plain pointers taken from the plug-in, so the sides must not be used after it
// is closed.
std::vector<Side> Sides(hostkit::Plugin& p) {
  vst3::IComponent* c = p.Component();
  vst3::IEditController* e = p.Controller();
  return {
      {"IComponent", [c](vst3::IBStream* s) { return c->vtbl->setState(c, s); },
       [c](vst3::IBStream* s) { return c->vtbl->getState(c, s); }},
      {"IEditController", [e](vst3::IBStream* s) { return e->vtbl->setState(e, s); },
       [e](vst3::IBStream* s) { return e->vtbl->getState(e, s); }},
  };
}

// A failure before the whole blob was read must refuse it and change nothing; a stream
// that delivers everything, however it cuts it up, must load it whole.
enum class Expect { kRefused, kLoaded, kEither };

struct LoadCase {
  std::string what;
  hostkit::StreamFaults faults;
  Expect expect;
};

// Gives length + 10 cases: one cut at each byte of the blob, then one at its end, five chunk
// sizes, three false counts and one without seeking.
std::vector<LoadCase> LoadCases(size_t length) {
  std::vector<LoadCase> cases;
  for (size_t k = 0; k < length; ++k) {
    hostkit::StreamFaults f;
    f.fail_reads_after = int64_t(k);
    // Two cuts in three also limit the size of a read to 1 to 7 bytes: k = 4 gives 5, k = 8 gives
    // 2, while k = 6 gives 0.
    f.max_read_chunk = k % 3 == 0 ? 0 : int32_t(1 + k % 7);
    cases.push_back({"reads failing after " + std::to_string(k) + " bytes", f, Expect::kRefused});
  }
  // All the bytes arrive here. A reader that stops at the last one sees no failure, one that reads
  // on to find the end does, so both answers are allowed.
  hostkit::StreamFaults at_end;
  at_end.fail_reads_after = int64_t(length);
  cases.push_back({"reads failing at the end", at_end, Expect::kEither});
  for (int32_t chunk : {1, 2, 3, 7, 64}) {
    hostkit::StreamFaults f;
    f.max_read_chunk = chunk;
    cases.push_back({std::to_string(chunk) + "-byte reads", f, Expect::kLoaded});
  }
  for (int32_t lie : {-1, 0, 1 << 20}) {
    hostkit::StreamFaults f;
    f.reported_count = lie;
    cases.push_back({"a read count of " + std::to_string(lie), f, Expect::kRefused});
  }
  hostkit::StreamFaults no_seek;
  no_seek.fail_seek = true;
  cases.push_back({"no seek or tell", no_seek, Expect::kEither});
  return cases;
}

std::vector<std::pair<std::string, hostkit::StreamFaults>> SaveCases(size_t length) {
  std::vector<std::pair<std::string, hostkit::StreamFaults>> cases;
  // For 100 bytes the writes stop after 0, 1, 50 and 99, each short of the whole, which is why
  // SaveAll can demand a refusal. The state must be longer than one byte for that to hold.
  for (size_t k : {size_t(0), size_t(1), length / 2, length - 1}) {
    hostkit::StreamFaults f;
    f.fail_writes_after = int64_t(k);
    cases.emplace_back("writes failing after " + std::to_string(k) + " bytes", f);
  }
  for (int32_t chunk : {1, 7}) {
    hostkit::StreamFaults f;
    f.max_write_chunk = chunk;
    cases.emplace_back(std::to_string(chunk) + "-byte writes", f);
  }
  for (int32_t lie : {-1, 0, int32_t(length) + 1}) {
    hostkit::StreamFaults f;
    f.reported_count = lie;
    cases.emplace_back("a write count of " + std::to_string(lie), f);
  }
  return cases;
}

Bytes StateOf(hostkit::Plugin& p) {
  hostkit::MemoryStream s;
  if (p.Component()->vtbl->getState(p.Component(), s.Iface()) != vst3::kResultOk)
    throw Violation("IComponent.getState refused a well-behaved stream");
  return s.Bytes();
}

void ExpectBalanced(const hostkit::MemoryStream& s, const std::string& call) {
  if (!s.Refs().Balanced())
    throw Violation(call + " left the host's stream with unbalanced references");
}

void LoadAll(hostkit::Plugin& p, const Side& side, const Bytes& blob, int64_t& calls) {
  for (const LoadCase& c : LoadCases(blob.size())) {
    const std::string call = std::string(side.name) + ".setState over " + c.what;
    const Bytes before = StateOf(p);
    hostkit::MemoryStream s(blob);
    s.Faults() = c.faults;
    const vst3::tresult r = side.load(s.Iface());
    // Checked before the result, so a stream reference the plug-in kept is reported whether it
    // took the state or not.
    ExpectBalanced(s, call);
    ++calls;
    const bool took = r == vst3::kResultOk;
    if ((c.expect == Expect::kRefused && took) || (c.expect == Expect::kLoaded && !took))
      throw Violation(call + " returned " + (took ? "kResultOk" : "a refusal"));
    // This also binds the cases that allow either answer: success must leave exactly the blob,
    // refusal exactly the state from before.
    if (StateOf(p) != (took ? blob : before))
      throw Violation(call + (took ? " loaded something else than the blob"
                                   : " was refused but changed the state"));
    // Without this, a successful load would leave the blob in place, and a later call that refused
    // it but loaded it anyway would look unchanged.
    hostkit::MemoryStream back(before);
    if (side.load(back.Iface()) != vst3::kResultOk)
      throw Violation(std::string(side.name) + ".setState refused the state it saved");
  }
}

void SaveAll(hostkit::Plugin& p, const Side& side, int64_t& calls) {
  const Bytes state = StateOf(p);
  for (const auto& [what, faults] : SaveCases(state.size())) {
    const std::string call = std::string(side.name) + ".getState over " + what;
    hostkit::MemoryStream s;
    s.Faults() = faults;
    const vst3::tresult r = side.save(s.Iface());
    ExpectBalanced(s, call);
    ++calls;
    // Short writes and false counts may be refused or survived, but success must mean that the
    // stream holds the full state.
    if (r == vst3::kResultOk && s.Bytes() != state)
      throw Violation(call + " answered kResultOk but the stream holds another state");
    if (faults.fail_writes_after >= 0 && r == vst3::kResultOk)
      throw Violation(call + " answered kResultOk for a state it could not write");
    if (StateOf(p) != state) throw Violation(call + " changed the state");
  }
}

}  // namespace

int64_t RunHostileStreams(std::shared_ptr<hostkit::Module> module, uint64_t seed) {
  Dice dice(seed);
  auto donor = hostkit::Plugin::Create(module);
  donor->Initialize();
  auto p = hostkit::Plugin::Create(module);
  p->Initialize();
  p->SetupProcessing(48000, 512);
  p->Activate();
  // Donor and subject draw separate values, so their states differ and a load that does nothing is
  // noticed.
  for (const hostkit::ParamInfo& info : p->Parameters()) {
    if (!(info.flags & vst3::kCanAutomate)) continue;
    donor->SetNormalized(info.id, dice.Unit());
    p->SetNormalized(info.id, dice.Unit());
  }
  const Bytes blob = StateOf(*donor);
  donor->Close();
  int64_t calls = 0;
  for (const Side& side : Sides(*p)) {
    LoadAll(*p, side, blob, calls);
    SaveAll(*p, side, calls);
  }
  p->Close();
  return calls;
}

}  // namespace cli::stress
