// The CLAP edition: one Name.clap file loaded as a CLAP host loads it. Its parameters take
// plain values; normalized values are the host's slider positions over each range. The presets
// the file's discovery factory lists inside the plug-in are the factory programs, through a
// parameter of the host's own that loads one with preset-load. A state file is the plug-in's
// state blob, as the state extension streams it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "cli/edition.h"
#include "cli/program_selector.h"
#include "cli/report.h"
#include "hostkit/clap_audio.h"
#include "hostkit/clap_events.h"
#include "hostkit/clap_host.h"
#include "hostkit/clap_presets.h"
#include "hostkit/host_error.h"

namespace cli {
namespace {

using namespace clap;
using hostkit::HostError;

constexpr const char* kFactoryIds[] = {CLAP_PLUGIN_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID,
                                       CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT,
                                       "clap.plugin-invalidation-factory/1",
                                       "clap.plugin-state-converter-factory/1"};

// What info asks an instance for: the extensions an effect may offer.
constexpr const char* kExtensionIds[] = {
    CLAP_EXT_AUDIO_PORTS,     CLAP_EXT_NOTE_PORTS,
    CLAP_EXT_PARAMS,          CLAP_EXT_STATE,
    CLAP_EXT_LATENCY,         CLAP_EXT_TAIL,
    CLAP_EXT_RENDER,          CLAP_EXT_GUI,
    CLAP_EXT_TIMER_SUPPORT,   CLAP_EXT_POSIX_FD_SUPPORT,
    CLAP_EXT_PRESET_LOAD,     CLAP_EXT_PRESET_LOAD_COMPAT,
    "clap.note-name",         "clap.audio-ports-config",
    "clap.remote-controls/2", "clap.param-indication/4",
    "clap.state-context/2",   "clap.context-menu/1",
    "clap.track-info/1",      "clap.configurable-audio-ports/1"};

// The room for events a block starts with; a block that brings more makes more.
constexpr size_t kEvents = 64;

// CLAP strings may be null, and a std::string can't be built from a null pointer.
std::string Text(const char* s) {
  return s ? s : "";
}

void PrintField(const char* name, const std::string& value) {
  std::printf("  %-12s %s\n", name, value.c_str());
}

// The feature list is an array of C strings closed by a null pointer; a null array gives an empty
// text.
std::string Features(const clap_plugin_descriptor& d) {
  std::string list;
  for (const char* const* f = d.features; f && *f; ++f)
    list += (list.empty() ? "" : ", ") + Text(*f);
  return list;
}

// Builds an instance of its own just to query it. The host is declared before the instance so that
// it outlives it, and Init comes first because CLAP forbids asking for extensions before init. A
// refusal comes back as text, so info can go on to the next plug-in.
std::string Extensions(const std::shared_ptr<hostkit::ClapLibrary>& library, const char* id) {
  hostkit::ClapHost host;
  hostkit::ClapInstance instance(library, host, id);
  if (!instance.Init()) return "(clap_plugin.init refused)";
  std::string list;
  for (const char* e : kExtensionIds)
    if (instance.Extension<void>(e)) list += (list.empty() ? "" : ", ") + std::string(e);
  return list.empty() ? "none" : list;
}

void PrintPlugin(const std::shared_ptr<hostkit::ClapLibrary>& library,
                 const clap_plugin_descriptor& d) {
  PrintField("id", Text(d.id));
  PrintField("name", Text(d.name));
  PrintField("vendor", Text(d.vendor));
  PrintField("url", Text(d.url));
  // The URL is passed on as a raw pointer, which is fine here because a non-empty Text means it
  // isn't null.
  if (!Text(d.manual_url).empty()) PrintField("manual url", d.manual_url);
  if (!Text(d.support_url).empty()) PrintField("support url", d.support_url);
  PrintField("version", Text(d.version));
  PrintField("description", Text(d.description));
  PrintField("features", Features(d));
  PrintField("extensions", Extensions(library, d.id));
  PrintField("presets",
             std::to_string(hostkit::DiscoverClapPresets(*library, Text(d.id)).presets.size()));
}

// Works from the library and its factory rather than from a ClapEdition, so it covers each plug-in
// the file holds, and a null descriptor costs only that plug-in's entry.
void PrintInfo(const std::string& file) {
  const auto library = hostkit::ClapLibrary::Open(file);
  const clap_version v = library->Entry().clap_version;
  std::printf("file         %s\nclap         %u.%u.%u\n", file.c_str(), v.major, v.minor,
              v.revision);
  std::string factories;
  for (const char* id : kFactoryIds)
    if (library->Factory(id)) factories += (factories.empty() ? "" : ", ") + std::string(id);
  std::printf("factories    %s\n", factories.c_str());
  const clap_plugin_factory& f = library->PluginFactory();
  const uint32_t count = f.get_plugin_count(&f);
  std::printf("plug-ins     %u\n", count);
  for (uint32_t i = 0; i < count; ++i) {
    std::printf("plug-in %u\n", i);
    if (const clap_plugin_descriptor* d = f.get_plugin_descriptor(&f, i))
      PrintPlugin(library, *d);
    else
      std::printf("  (get_plugin_descriptor returned null)\n");
  }
}

// Translates bit by bit and drops flags that have no entry in the table. CLAP_PARAM_IS_STEPPED is
// one of these: Parameters expresses it through step_count instead.
int32_t Vst3Flags(uint32_t flags) {
  static const struct {
    uint32_t clap;
    int32_t vst3;
  } kFlags[] = {
      {CLAP_PARAM_IS_AUTOMATABLE, vst3::kCanAutomate}, {CLAP_PARAM_IS_READONLY, vst3::kIsReadOnly},
      {CLAP_PARAM_IS_PERIODIC, vst3::kIsWrapAround},   {CLAP_PARAM_IS_ENUM, vst3::kIsList},
      {CLAP_PARAM_IS_HIDDEN, vst3::kIsHidden},         {CLAP_PARAM_IS_BYPASS, vst3::kIsBypass}};
  int32_t out = 0;
  for (const auto& f : kFlags)
    if (flags & f.clap) out |= f.vst3;
  return out;
}

bool Stepped(const clap_param_info& p) {
  return p.flags & CLAP_PARAM_IS_STEPPED;
}

// The arithmetic of a VST 3 edition's linear parameters. A stepped parameter's values between
// its steps are sent as they are, as the LV2 edition sends them to an integer port: the
// plug-in rounds them as it rounds them from its other editions.
double Normalize(const clap_param_info& p, double plain) {
  // An empty range would divide by zero, so it maps to 0; the negated test also catches NaN
  // bounds. Over -60 to 12, a plain 0 becomes 60 / 72, about 0.833.
  if (!(p.max_value > p.min_value)) return 0;
  return std::clamp((plain - p.min_value) / (p.max_value - p.min_value), 0.0, 1.0);
}

double Denormalize(const clap_param_info& p, double normalized) {
  // Undoes Normalize within the range: over -60 to 12, 0.5 becomes 0.5 * 72 - 60 = -24. An empty
  // range gives min_value for any finite input.
  return std::clamp(normalized, 0.0, 1.0) * (p.max_value - p.min_value) + p.min_value;
}

// Lets the constructor's initializer list run init as a step of its own, before the first
// extension is requested.
const clap_plugin_params& Initialize(hostkit::ClapInstance& plugin, const std::string& file) {
  if (!plugin.Init()) throw HostError(file + ": clap_plugin.init refused");
  return plugin.Need<clap_plugin_params>(CLAP_EXT_PARAMS);
}

std::vector<clap_param_info> ReadParameters(const clap_plugin* plugin,
                                            const clap_plugin_params& params) {
  // One refused index fails the whole read, so infos_ never holds an entry the plug-in didn't fill
  // in.
  std::vector<clap_param_info> infos(params.count(plugin));
  for (uint32_t i = 0; i < infos.size(); ++i)
    if (!params.get_info(plugin, i, &infos[i]))
      throw HostError("clap_plugin_params.get_info refused index " + std::to_string(i));
  return infos;
}

// Keeps the order of the presets: a program index from the selector is used directly as an index
// into index_.presets.
std::vector<std::string> PresetNames(const std::vector<hostkit::ClapPreset>& presets) {
  std::vector<std::string> names;
  for (const hostkit::ClapPreset& p : presets) names.push_back(p.name);
  return names;
}

// The ID after the plug-in's highest, so that it names none of the plug-in's.
uint32_t FreeId(const std::vector<clap_param_info>& infos) {
  // Ids 0, 3 and 7 give 8; a plug-in without parameters gives 0.
  uint32_t id = 0;
  for (const clap_param_info& p : infos) id = std::max(id, p.id + 1);
  return id;
}

// Drives one plug-in instance. Each public method that takes a parameter id first asks programs_
// whether it is the host's own program parameter, which the plug-in knows nothing of, and
// otherwise looks the id up through Info. Start must come before Process, since it creates the
// audio buffers, and nothing that uses plugin_ may be called after Close.
class ClapEdition final : public Edition {
 public:
  explicit ClapEdition(const std::string& file);

  std::string Name() override {
    const std::string name = Text(plugin_->Raw()->desc ? plugin_->Raw()->desc->name : nullptr);
    return name.empty() ? "plug-in" : name;
  }

  void PrintPrograms() override;

  std::vector<hostkit::ParamInfo> Parameters() override;
  std::string ValueText(uint32_t id, double normalized) override;
  std::optional<double> ValueFromText(uint32_t id, std::string_view text) override;
  double PlainToNormalized(uint32_t id, double plain) override {
    return programs_.Is(id) ? programs_.PlainToNormalized(plain) : Normalize(Info(id), plain);
  }
  double NormalizedToPlain(uint32_t id, double normalized) override {
    // A program's plain value is its index in the preset list.
    return programs_.Is(id) ? double(programs_.Index(normalized))
                            : Denormalize(Info(id), normalized);
  }
  double Normalized(uint32_t id) override;
  // While stopped, the value goes in through flush, as a host's controls send it then.
  void SetNormalized(uint32_t id, double normalized) override {
    if (programs_.Is(id)) return LoadProgram(programs_.Index(normalized));
    // A single change over an empty frame range: Run flushes it and returns before it reads the
    // null buffers or audio_, so this also works before Start.
    const Change change{id, 0, normalized};
    Run(nullptr, nullptr, 0, 0, {&change, 1});
  }

  std::vector<uint8_t> SaveState() override { return plugin_->SaveState(); }
  void LoadState(const std::string& path, std::span<const uint8_t> bytes) override {
    if (!plugin_->LoadState({bytes.begin(), bytes.end()}))
      throw HostError(path + " is not a " + Name() +
                      " state, or it is damaged (the plug-in refused it)");
  }

  void Start(double rate, int32_t max_block) override {
    // CLAP wants activation before start_processing. The smallest block is declared as 1 because
    // Process may cut a block at any frame: a program at offset 1 leaves a run of one frame.
    if (!plugin_->Activate(rate, 1, uint32_t(max_block)))
      throw HostError("the plug-in refused to start at " + NumberText(rate) +
                      " Hz in blocks of up to " + std::to_string(max_block) + " frames");
    if (!plugin_->StartProcessing()) throw HostError("clap_plugin.start_processing refused");
    // Run copies into these buffers without checking the length, so Process must not be given more
    // than max_block frames.
    audio_ = std::make_unique<hostkit::ClapAudio>(uint32_t(max_block));
  }

  void Process(const float* const in[2], float* const out[2], int32_t frames,
               std::span<const Change> changes) override;

  void Stop() override { plugin_->Deactivate(); }

  void Close() override {
    plugin_.reset();
    // Looked at once the instance is gone, so that whatever it unregistered on its way out doesn't
    // count. The throw waits until the library has been let go too.
    const bool registered = !host_.Timers().empty() || !host_.Fds().empty();
    library_.reset();
    if (registered) throw HostError("the plug-in left timers or fds registered with the host");
  }

 private:
  const clap_param_info& Info(uint32_t id) const {
    const auto it = slots_.find(id);
    if (it == slots_.end()) throw HostError("the plug-in has no parameter " + std::to_string(id));
    return infos_[it->second];
  }
  void LoadProgram(size_t index);
  void Order(std::span<const Change> changes);
  // The changes at the frames [from, to) through process, or through flush when there are
  // no frames.
  void Run(const float* const in[2], float* const out[2], int32_t from, int32_t to,
           std::span<const Change> changes);
  void AnswerCallbackRequest();

  // The declaration order matters: the constructor initializes members in this order, each from
  // earlier ones, and they are destroyed in reverse, so the instance goes before the library and
  // the host it was built on.
  hostkit::ClapHost host_;
  std::shared_ptr<hostkit::ClapLibrary> library_;
  std::unique_ptr<hostkit::ClapInstance> plugin_;
  const clap_plugin_params* params_ = nullptr;
  // Null only if no presets are listed, since the constructor throws otherwise; LoadProgram relies
  // on that.
  const clap_plugin_preset_load* preset_load_ = nullptr;
  std::vector<clap_param_info> infos_;
  // From a parameter id to its index in infos_, as CLAP ids need not be consecutive.
  std::map<uint32_t, size_t> slots_;
  hostkit::ClapPresetIndex index_;
  ProgramSelector programs_;
  // The program last loaded through LoadProgram, or 0 before any load.
  size_t program_ = 0;
  std::unique_ptr<hostkit::ClapAudio> audio_;
  // The number of events events_ was built for; the two must change together.
  size_t room_ = kEvents;
  std::unique_ptr<hostkit::ClapInputEvents> events_ =
      std::make_unique<hostkit::ClapInputEvents>(kEvents);
  hostkit::ClapOutputEvents pushed_{kEvents};
  // Order's result, kept as a member so its storage is reused from block to block. Process holds a
  // span over it, so nothing called from its loop may change it.
  std::vector<Change> ordered_;
  // The host's count of request_callback calls when they were last answered.
  int callbacks_ = 0;
};

ClapEdition::ClapEdition(const std::string& file)
    : library_(hostkit::ClapLibrary::Open(file)),
      plugin_(std::make_unique<hostkit::ClapInstance>(library_, host_)),
      params_(&Initialize(*plugin_, file)),
      infos_(ReadParameters(plugin_->Raw(), *params_)),
      index_(hostkit::DiscoverClapPresets(*library_, library_->Descriptor().id)),
      programs_(FreeId(infos_), PresetNames(index_.presets)) {
  for (size_t i = 0; i < infos_.size(); ++i) slots_[infos_[i].id] = i;
  // The current id is tried first, and the compatibility id only if that one isn't offered.
  for (const char* id : {CLAP_EXT_PRESET_LOAD, CLAP_EXT_PRESET_LOAD_COMPAT})
    if (!preset_load_) preset_load_ = plugin_->Extension<clap_plugin_preset_load>(id);
  if (!index_.presets.empty() && !preset_load_)
    throw HostError(file + " lists presets, but its plug-in offers no " + CLAP_EXT_PRESET_LOAD +
                    " to load them");
}

void ClapEdition::PrintPrograms() {
  std::printf(
      "CLAP has no program lists; the presets its preset-discovery factory lists inside the "
      "plug-in are the factory programs\n");
  for (const hostkit::ClapPresetLocation& l : index_.locations)
    std::printf("location \"%s\" of provider %s: %s\n", l.name.c_str(), l.provider.c_str(),
                l.kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN
                    ? "inside the plug-in"
                    : ("files at " + l.location + ", not listed").c_str());
  std::printf("presets %zu\n", index_.presets.size());
  for (size_t i = 0; i < index_.presets.size(); ++i)
    std::printf("    %zu  %s  (load key %s)\n", i, index_.presets[i].name.c_str(),
                index_.presets[i].load_key.c_str());
  programs_.Print(program_);
}

std::vector<hostkit::ParamInfo> ClapEdition::Parameters() {
  std::vector<hostkit::ParamInfo> params;
  for (const clap_param_info& info : infos_) {
    hostkit::ParamInfo p;
    p.id = info.id;
    p.title = p.short_title = Text(info.name);
    // Steps are the gaps between values: a stepped range of 0 to 3 has 3 steps and four values. A
    // count of 0 marks a continuous parameter.
    p.step_count = Stepped(info) ? int32_t(std::lround(info.max_value - info.min_value)) : 0;
    p.default_normalized = Normalize(info, info.default_value);
    p.flags = Vst3Flags(info.flags);
    params.push_back(p);
  }
  // The host's program parameter goes after the plug-in's own.
  if (const auto program = programs_.Info()) params.push_back(*program);
  return params;
}

std::string ClapEdition::ValueText(uint32_t id, double normalized) {
  if (programs_.Is(id)) return programs_.Name(programs_.Index(normalized));
  // value_to_text takes a plain value, so the slider position is converted first.
  char text[256] = {};
  if (!params_->value_to_text(plugin_->Raw(), id, Denormalize(Info(id), normalized), text,
                              sizeof text))
    throw HostError("clap_plugin_params.value_to_text refused parameter " + std::to_string(id));
  return text;
}

std::optional<double> ClapEdition::ValueFromText(uint32_t id, std::string_view text) {
  if (programs_.Is(id)) return programs_.FromText(text);
  const clap_param_info& info = Info(id);
  // A string_view need not end in a zero, which text_to_value's C string must. Text the plug-in
  // can't read gives nullopt, while a value beyond the range is clamped by Normalize.
  const std::string zero_terminated(text);
  double plain = 0;
  if (!params_->text_to_value(plugin_->Raw(), id, zero_terminated.c_str(), &plain))
    return std::nullopt;
  return Normalize(info, plain);
}

double ClapEdition::Normalized(uint32_t id) {
  if (programs_.Is(id)) return programs_.Normalized(program_);
  double plain = 0;
  if (!params_->get_value(plugin_->Raw(), id, &plain))
    throw HostError("clap_plugin_params.get_value refused parameter " + std::to_string(id));
  return Normalize(Info(id), plain);
}

// While processing, the plug-in takes the program at the start of the next block.
void ClapEdition::LoadProgram(size_t index) {
  const hostkit::ClapPreset& p = index_.presets[index];
  // CLAP wants a null location for presets inside the plug-in, so an empty one is passed as null
  // and the load key alone picks the preset.
  if (!preset_load_->from_location(plugin_->Raw(), p.location_kind,
                                   p.location.empty() ? nullptr : p.location.c_str(),
                                   p.load_key.c_str()))
    throw HostError("the plug-in refused to load its preset " + hostkit::Quoted(p.name));
  // Reached only after a successful load, so a refused one leaves the previous program reported.
  program_ = index;
}

// A block's changes as the VST 3 edition's queues hand them over: by offset, at one offset in
// the order each parameter first changed in the block, and one per parameter and offset, with
// the last value given.
void ClapEdition::Order(std::span<const Change> changes) {
  std::map<uint32_t, size_t> first;
  // emplace ignores an id already present, so each id keeps the rank of its first appearance: ids
  // 5, 2, 5 give 5 rank 0 and 2 rank 1.
  for (const Change& c : changes) first.emplace(c.id, first.size());
  ordered_.assign(changes.begin(), changes.end());
  // Ranks differ between ids, so changes that share an id and an offset end up side by side, which
  // the merge below needs. Stability keeps them in the order given, so the last one is the latest.
  std::stable_sort(ordered_.begin(), ordered_.end(), [&](const Change& a, const Change& b) {
    return a.offset != b.offset ? a.offset < b.offset : first[a.id] < first[b.id];
  });
  // Compacts in place: kept never passes the element being read, so no unread change is
  // overwritten. With 5@0, 2@0, 5@8, 5@8 the last two merge, and three remain.
  size_t kept = 0;
  for (const Change& c : ordered_) {
    if (kept > 0 && ordered_[kept - 1].id == c.id && ordered_[kept - 1].offset == c.offset)
      ordered_[kept - 1].value = c.value;
    else
      ordered_[kept++] = c;
  }
  ordered_.resize(kept);
}

// A program splits the block at its offset, so that it sounds from there and the changes
// before it at that offset are taken before it.
void ClapEdition::Process(const float* const in[2], float* const out[2], int32_t frames,
                          std::span<const Change> changes) {
  // Example with 64 frames and gain@0, gain@32, program@32, pan@32: frames 0 to 32 run with
  // gain@0, gain@32 is flushed, the program loads, and frames 32 to 64 run with pan@32.
  Order(changes);
  const std::span<const Change> all(ordered_);
  int32_t done = 0;
  size_t i = 0;
  for (size_t k = 0; k < all.size(); ++k) {
    if (!programs_.Is(all[k].id)) continue;
    // Keeps the cut between the frames already rendered and the end of the block, so no run has a
    // negative length.
    const int32_t at = std::clamp(all[k].offset, done, frames);
    // Changes from i up to before lie ahead of the cut and go with the audio; those from before up
    // to k sit at the cut, past the last frame of that run, and are flushed ahead of the program.
    size_t before = i;
    while (before < k && all[before].offset < at) ++before;
    Run(in, out, done, at, all.subspan(i, before - i));
    Run(in, out, at, at, all.subspan(before, k - before));
    LoadProgram(programs_.Index(all[k].value));
    done = at;
    i = k + 1;
  }
  // Renders what follows the last program, or the whole block if there was none.
  Run(in, out, done, frames, all.subspan(i));
  AnswerCallbackRequest();
}

void ClapEdition::Run(const float* const in[2], float* const out[2], int32_t from, int32_t to,
                      std::span<const Change> changes) {
  // Allocates only when a run brings more changes than fit, and takes double the need so that
  // slightly larger runs don't allocate again: 100 changes make room for 200.
  if (changes.size() > room_) {
    room_ = 2 * changes.size();
    events_ = std::make_unique<hostkit::ClapInputEvents>(room_);
  }
  events_->Clear();
  // Event times count from the start of the run, not of the block: offset 40 in a run from 32
  // becomes 8. The program parameter must not get here, as Info would throw on its id; Process and
  // SetNormalized both take it out first.
  for (const Change& c : changes)
    events_->AddParamValue(uint32_t(std::max(c.offset - from, 0)), c.id,
                           Denormalize(Info(c.id), c.value));
  pushed_.Clear();
  // Without frames there is nothing to process, so the changes go through flush, and with no
  // changes either the plug-in isn't called.
  if (to == from) {
    if (!changes.empty()) params_->flush(plugin_->Raw(), events_->List(), pushed_.List());
    return;
  }
  const size_t n = size_t(to - from);
  // The input is copied before processing and the output after it, so in and out may be the same
  // buffers. On an error the output range is left unwritten.
  for (int ch = 0; ch < 2; ++ch) std::memcpy(audio_->In(ch), in[ch] + from, n * sizeof(float));
  if (audio_->Process(plugin_->Raw(), uint32_t(n), events_.get(), &pushed_) == CLAP_PROCESS_ERROR)
    throw HostError("clap_plugin.process returned CLAP_PROCESS_ERROR");
  for (int ch = 0; ch < 2; ++ch) std::memcpy(out[ch] + from, audio_->Out(ch), n * sizeof(float));
}

// The main-thread call the plug-in asked for, as a host's next turn of its loop makes it.
void ClapEdition::AnswerCallbackRequest() {
  const int asked = host_.Calls().request_callback;
  if (asked == callbacks_) return;
  // Noted before the call, so a request made from within on_main_thread is still seen after the
  // next block. Several requests since the last answer get one call: with 3 asked and 1 noted, it
  // is called once.
  callbacks_ = asked;
  plugin_->Raw()->on_main_thread(plugin_->Raw());
}

// Initializing this constant is what registers the format; its value is not read.
[[maybe_unused]] const bool kRegistered =
    RegisterEditionFormat({"CLAP", ".clap", "a CLAP file", "a CLAP host (Qtractor, Carla)",
                           PrintInfo, OpenAs<ClapEdition>});

}  // namespace
}  // namespace cli
