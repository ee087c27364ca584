// The LV2 edition: a Name.lv2 folder loaded through lilv, as an LV2 host loads it. Its ports
// take plain values; normalized values are the host's slider positions over the port's range.
// The bundle's presets are the factory programs, through a parameter of the host's own that
// sets the ports to a preset's values. A state file is lilv's Turtle state: the control values
// and the plug-in's state property.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "cli/edition.h"
#include "cli/lv2_bundle.h"
#include "cli/program_selector.h"
#include "cli/report.h"
#include "hostkit/host_error.h"

namespace cli {
namespace {

using hostkit::HostError;

// An LV2 instance needs a rate from the moment it is made. This one serves until Start asks for
// another, which replaces the instance.
constexpr double kRateBeforeRender = 48000;
// The subject under which the state is written; lilv needs a URI for it to produce the text.
constexpr const char* kStateUri = "urn:tarnel-host:state";

// Takes ownership of the node and frees it, so it is meant for results lilv hands over, not for
// borrowed ones. Null gives an empty text.
std::string Text(LilvNode* node) {
  std::string text = node ? lilv_node_as_string(node) : "";
  lilv_node_free(node);
  return text;
}

void PrintInfo(const std::string& path) {
  const Lv2Bundle bundle(path);
  const LilvPlugin* p = bundle.Plugin();
  // The library URI is borrowed from the plug-in, but the parsed path is a new string that
  // lilv_free has to release.
  char* library = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(p)), nullptr);
  std::printf("library      %s\n", library);
  lilv_free(library);
  std::printf("uri          %s\nname         %s\nauthor       %s\n", bundle.Uri().c_str(),
              Text(lilv_plugin_get_name(p)).c_str(), Text(lilv_plugin_get_author_name(p)).c_str());
  std::printf(
      "ports        %u (%zu control inputs, %zu control outputs, %zu audio inputs, %zu "
      "audio outputs)\n",
      lilv_plugin_get_num_ports(p), bundle.Controls().size(), bundle.Monitors().size(),
      bundle.AudioIns().size(), bundle.AudioOuts().size());
  std::printf("presets      %zu\n", bundle.Presets().size());
  LilvNodes* extensions = lilv_plugin_get_extension_data(p);
  LILV_FOREACH(nodes, i, extensions)
  std::printf("extension    %s\n", lilv_node_as_uri(lilv_nodes_get(extensions, i)));
  lilv_nodes_free(extensions);
  LilvUIs* uis = lilv_plugin_get_uis(p);
  LILV_FOREACH(uis, i, uis)
  std::printf("editor       %s\n", lilv_node_as_uri(lilv_ui_get_uri(lilv_uis_get(uis, i))));
  lilv_uis_free(uis);
}

// Keeps the order of the presets, so a program's index is also its index in presets_.
std::vector<std::string> Labels(const std::vector<Preset>& presets) {
  std::vector<std::string> labels;
  for (const Preset& p : presets) labels.push_back(p.label);
  return labels;
}

// The result points into the caller's text and must not outlive it. The casts are needed because
// isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Holds the control values in values_, whose elements are connected directly to the plug-in's
// ports. Edits, presets and loaded states change only that array, and the plug-in sees the change
// at its next run: Take forces one for single edits, while Process runs the audio between changes.
// Reading a parameter back uses the array too, never the instance.
class Lv2Edition final : public Edition {
 public:
  explicit Lv2Edition(const std::string& path)
      : bundle_(path),
        presets_(bundle_.Presets()),
        programs_(lilv_plugin_get_num_ports(bundle_.Plugin()), Labels(presets_)) {
    // Both arrays get their final length before Instantiate, which hands the addresses of their
    // elements to the plug-in. Growing them later would leave the ports pointing at freed memory.
    for (const ControlPort& c : bundle_.Controls()) values_.push_back(c.start);
    monitors_.resize(bundle_.Monitors().size());
    Instantiate(kRateBeforeRender);
  }
  ~Lv2Edition() override {
    // Done here, while the world, the log and the features the instance was given still exist; the
    // members are destroyed only afterwards.
    FreeInstance();
    if (loaded_state_) lilv_state_free(loaded_state_);
  }

  std::string Name() override {
    const std::string name = Text(lilv_plugin_get_name(bundle_.Plugin()));
    return name.empty() ? "plug-in" : name;
  }

  void PrintPrograms() override {
    std::printf(
        "LV2 has no units or program lists; the bundle's presets are the factory programs\n");
    std::printf("presets %zu\n", presets_.size());
    for (size_t i = 0; i < presets_.size(); ++i)
      std::printf("    %zu  %s  <%s>\n", i, presets_[i].label.c_str(), presets_[i].uri.c_str());
    programs_.Print(program_);
  }

  std::vector<hostkit::ParamInfo> Parameters() override {
    std::vector<hostkit::ParamInfo> params;
    for (const ControlPort& c : bundle_.Controls()) {
      hostkit::ParamInfo p;
      p.id = c.index;
      p.title = c.name;
      p.short_title = c.symbol;
      p.units = c.units;
      // An integer port from 0 to 3 has 3 steps, hence four values; 0 steps means continuous.
      p.step_count = c.integer ? int32_t(std::lround(c.max - c.min)) : 0;
      p.default_normalized = Normalize(c, c.start);
      p.flags = vst3::kCanAutomate | (c.enumeration ? vst3::kIsList : 0);
      params.push_back(p);
    }
    // The program parameter comes after the ports, and only if the selector offers one.
    if (const auto program = programs_.Info()) params.push_back(*program);
    return params;
  }

  std::string ValueText(uint32_t id, double normalized) override {
    if (programs_.Is(id)) return programs_.Name(programs_.Index(normalized));
    const ControlPort& c = Control(id);
    const float plain = Denormalize(c, normalized);
    // The comparison is exact, so a position between two scale points shows its number rather than
    // the nearer label.
    for (const ScalePoint& s : c.scale_points)
      if (s.value == plain) return s.label;
    return NumberText(plain);
  }

  // The labels of the scale points or presets, any case.
  std::optional<double> ValueFromText(uint32_t id, std::string_view text) override {
    text = Trimmed(text);
    if (programs_.Is(id)) return programs_.FromText(text);
    const ControlPort& c = Control(id);
    for (const ScalePoint& s : c.scale_points)
      if (hostkit::SameTitle(s.label, text)) return Normalize(c, s.value);
    // The port's number with its unit, or k for thousands, as the plug-in's editor takes it;
    // LV2 gives a host no parser of the plug-in's.
    std::string number(text);
    // A decimal comma is accepted: "1,5 k" becomes "1.5 k", which on a port in Hz gives 1500.
    if (const size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // Text without a leading number is refused, and so are "inf" and "nan", which strtod accepts.
    if (end == number.c_str() || !std::isfinite(value)) return std::nullopt;
    // end points into number, which therefore has to stay unchanged while the unit is examined.
    const std::string_view unit = Trimmed(std::string_view(end));
    double factor = 1;
    // On a port in Hz both "2 k" and "2 kHz" mean 2000. A unit that is neither this nor the port's
    // own refuses the whole text.
    if (hostkit::SameTitle(unit, "k") ||
        (!c.units.empty() && hostkit::SameTitle(unit, "k" + c.units)))
      factor = 1000;
    else if (!unit.empty() && !hostkit::SameTitle(unit, c.units))
      return std::nullopt;
    const double plain = value * factor;
    // A number outside the port's range is refused, not moved to the nearest limit.
    if (plain < std::min(c.min, c.max) || plain > std::max(c.min, c.max)) return std::nullopt;
    return Normalize(c, plain);
  }

  double PlainToNormalized(uint32_t id, double plain) override {
    if (programs_.Is(id)) return programs_.PlainToNormalized(plain);
    return Normalize(Control(id), plain);
  }
  double NormalizedToPlain(uint32_t id, double normalized) override {
    if (programs_.Is(id)) return double(programs_.Index(normalized));
    return Denormalize(Control(id), normalized);
  }
  double Normalized(uint32_t id) override {
    if (programs_.Is(id)) return programs_.Normalized(program_);
    return Normalize(Control(id), values_[Slot(id)]);
  }
  // Each edit is taken at once, as a VST 3 controller's edit reaches its processor: the order
  // of edits shapes the level compensation.
  void SetNormalized(uint32_t id, double normalized) override {
    Put(id, normalized);
    Take();
  }

  std::vector<uint8_t> SaveState() override;
  void LoadState(const std::string& path, std::span<const uint8_t> bytes) override;

  void Start(double rate, int32_t) override {
    // An LV2 instance cannot change its rate, so a different one needs a new instance. The control
    // values survive in values_, but what the plug-in itself keeps is lost, so the last loaded
    // state is restored into the new instance. The null callback leaves the ports alone, which
    // preserves edits made since loading.
    if (rate != rate_) {
      FreeInstance();
      Instantiate(rate);
      if (loaded_state_)
        lilv_state_restore(loaded_state_, instance_, nullptr, nullptr, 0, features_);
    }
    lilv_instance_activate(instance_);
    active_ = true;
  }

  void Process(const float* const in[2], float* const out[2], int32_t frames,
               std::span<const Change> changes) override;

  void Stop() override {
    // The flag makes a second Stop do nothing, so Close may follow it.
    if (active_) lilv_instance_deactivate(instance_);
    active_ = false;
  }

  void Close() override {
    Stop();
    FreeInstance();
  }

 private:
  void Instantiate(double rate);
  void FreeInstance() {
    if (instance_) lilv_instance_free(instance_);
    // Clearing the pointer lets the destructor follow Close without freeing twice.
    instance_ = nullptr;
  }
  void Run(const float* const in[2], float* const out[2], int32_t from, int32_t frames);
  void Take();
  void Put(uint32_t id, double normalized);

  // Turns a port index into a position in values_, which counts control inputs only. If the
  // control inputs are ports 4, 5 and 7, id 7 is position 2; an unknown id throws.
  size_t Slot(uint32_t id) const {
    for (size_t i = 0; i < bundle_.Controls().size(); ++i)
      if (bundle_.Controls()[i].index == id) return i;
    throw HostError("the plug-in has no control port " + std::to_string(id));
  }
  const ControlPort& Control(uint32_t id) const { return bundle_.Controls()[Slot(id)]; }
  // Position on the slider from 0 to 1. From -24 to 24, a plain 6 gives 30 / 48 = 0.625. An empty
  // range gives 0, which avoids dividing by zero.
  static double Normalize(const ControlPort& c, double plain) {
    if (c.max <= c.min) return 0;
    if (c.logarithmic) return std::log(plain / c.min) / std::log(double(c.max) / c.min);
    return (plain - c.min) / (double(c.max) - c.min);
  }
  // The inverse of Normalize. On a logarithmic port from 20 to 20000, 0.5 gives 20 times the
  // square root of 1000, about 632. A normalized value outside 0 to 1 is not limited here.
  static float Denormalize(const ControlPort& c, double normalized) {
    if (c.logarithmic) return float(c.min * std::pow(double(c.max) / c.min, normalized));
    return float(c.min + normalized * (double(c.max) - c.min));
  }

  // The order of these members matters, as they are initialized in it: presets_ and programs_ read
  // bundle_, and features_ takes pointers from bundle_ and log_.
  Lv2Bundle bundle_;
  std::vector<Preset> presets_;
  ProgramSelector programs_;
  size_t program_ = 0;
  hostkit::lv2::Log log_{bundle_.Urids()};
  // LV2 takes the features as an array ended by a null pointer.
  const LV2_Feature* features_[3] = {bundle_.Urids().Feature(), log_.Feature(), nullptr};
  LilvInstance* instance_ = nullptr;
  LilvState* loaded_state_ = nullptr;
  double rate_ = 0;
  bool active_ = false;
  std::vector<float> values_, monitors_;
};

void Lv2Edition::Instantiate(double rate) {
  instance_ = lilv_plugin_instantiate(bundle_.Plugin(), rate, features_);
  if (!instance_) throw HostError("the plug-in refused to start at " + NumberText(rate) + " Hz");
  rate_ = rate;
  // Ports keep these addresses for the life of the instance, so later changes to values_ need no
  // further call. The audio ports are connected by Run, since their buffers change.
  for (size_t i = 0; i < values_.size(); ++i)
    lilv_instance_connect_port(instance_, bundle_.Controls()[i].index, &values_[i]);
  for (size_t i = 0; i < monitors_.size(); ++i)
    lilv_instance_connect_port(instance_, bundle_.Monitors()[i], &monitors_[i]);
}

// A run of no frames has the plug-in take the ports' values, as a host's next cycle would;
// it takes them only while active.
void Lv2Edition::Take() {
  const float silence[1] = {};
  // The buffers hold one frame, so the ports get valid addresses although no frame is processed.
  float scratch[2][1];
  const float* const in[2] = {silence, silence};
  float* const out[2] = {scratch[0], scratch[1]};
  if (!active_) lilv_instance_activate(instance_);
  Run(in, out, 0, 0);
  if (!active_) lilv_instance_deactivate(instance_);
}

std::vector<uint8_t> Lv2Edition::SaveState() {
  // The plug-in has to see the current port values before it is asked for its state.
  Take();
  // lilv asks for each port's value by symbol; null tells it that there is none.
  const auto get = [](const char* symbol, void* user, uint32_t* size, uint32_t* type) {
    auto* self = static_cast<Lv2Edition*>(user);
    for (size_t i = 0; i < self->values_.size(); ++i)
      if (self->bundle_.Controls()[i].symbol == symbol) {
        *size = sizeof(float);
        *type = self->bundle_.Urids().Map(LV2_ATOM__Float);
        return static_cast<const void*>(&self->values_[i]);
      }
    return static_cast<const void*>(nullptr);
  };
  LilvState* state = lilv_state_new_from_instance(
      bundle_.Plugin(), instance_, bundle_.Urids().Interface(), nullptr, nullptr, nullptr, nullptr,
      get, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_);
  if (!state) throw HostError("the plug-in saved no state");
  char* text = lilv_state_to_string(bundle_.World(), bundle_.Urids().Interface(),
                                    bundle_.Urids().UnmapInterface(), state, kStateUri, nullptr);
  lilv_state_free(state);
  if (!text) throw HostError("the plug-in's state could not be written as Turtle");
  // The text ends in a zero byte, which is left out of the saved bytes.
  std::vector<uint8_t> bytes(text, text + std::strlen(text));
  lilv_free(text);
  return bytes;
}

void Lv2Edition::LoadState(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string text(bytes.begin(), bytes.end());
  LilvState* state =
      text.find('\0') == std::string::npos
          ? lilv_state_new_from_string(bundle_.World(), bundle_.Urids().Interface(), text.c_str())
          : nullptr;
  // A plug-in may report trouble through the log alone, so an error logged during the restore
  // counts as a refusal.
  const size_t lines = log_.ErrorCount();
  // True for text lilv could not parse, and for a state that belongs to another plug-in; such a
  // state never reaches the instance.
  const auto refused = [&] {
    return !state || !lilv_node_equals(lilv_state_get_plugin_uri(state),
                                       lilv_plugin_get_uri(bundle_.Plugin()));
  };
  if (!refused()) lilv_state_restore(state, instance_, nullptr, nullptr, 0, features_);
  if (refused() || log_.ErrorCount() != lines) {
    if (state) lilv_state_free(state);
    throw HostError(path + " is not a " + Name() + " LV2 state, or it is damaged (" +
                    (state ? "the plug-in refused it)" : "lilv cannot read it)"));
  }
  const auto set = [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
    auto* self = static_cast<Lv2Edition*>(user);
    for (size_t i = 0; i < self->values_.size(); ++i)
      if (size == sizeof(float) && self->bundle_.Controls()[i].symbol == symbol)
        self->values_[i] = *static_cast<const float*>(value);
  };
  // The control values are copied only once the state has been accepted, so a refused file leaves
  // values_ as it was.
  lilv_state_emit_port_values(state, set, this);
  if (loaded_state_) lilv_state_free(loaded_state_);
  // The edition now owns the state: Start restores it after a change of rate, and the destructor
  // frees it.
  loaded_state_ = state;
}

// A change inside the block splits it, as hosts with sample-accurate control of LV2 plug-ins
// run one; at one offset the program comes first, as the VST 3 edition takes it.
void Lv2Edition::Process(const float* const in[2], float* const out[2], int32_t frames,
                         std::span<const Change> changes) {
  int32_t done = 0;
  for (size_t i = 0; i < changes.size();) {
    // Offsets are held between the frames already done and the end of the block. In a block of 64
    // with changes at 16 and 100, frames 0 to 15 run first, the first change is set, frames 16 to
    // 63 run, and the second change waits in values_ for the next run.
    const int32_t at = std::clamp(changes[i].offset, done, frames);
    if (at > done) Run(in, out, done, at - done);
    done = at;
    size_t end = i;
    while (end < changes.size() && std::clamp(changes[end].offset, done, frames) == at) ++end;
    for (size_t k = i; k < end; ++k)
      if (programs_.Is(changes[k].id)) Put(changes[k].id, changes[k].value);
    // Set after the program, so a control changed on the same frame keeps its own value and not
    // the preset's.
    for (size_t k = i; k < end; ++k)
      if (!programs_.Is(changes[k].id)) Put(changes[k].id, changes[k].value);
    i = end;
  }
  // An empty block still runs once, so that the plug-in takes changes that arrive without audio.
  if (frames > done || frames == 0) Run(in, out, done, frames - done);
}

void Lv2Edition::Run(const float* const in[2], float* const out[2], int32_t from, int32_t frames) {
  for (int ch = 0; ch < 2; ++ch) {
    lilv_instance_connect_port(instance_, bundle_.AudioIns()[size_t(ch)],
                               const_cast<float*>(in[ch] + from));
    lilv_instance_connect_port(instance_, bundle_.AudioOuts()[size_t(ch)], out[ch] + from);
  }
  lilv_instance_run(instance_, uint32_t(frames));
}

// Changes the host's values only; the plug-in notices at its next run.
void Lv2Edition::Put(uint32_t id, double normalized) {
  if (programs_.Is(id)) {
    program_ = programs_.Index(normalized);
    const std::vector<float>& preset = presets_[program_].values;
    for (size_t i = 0; i < values_.size(); ++i)
      if (!std::isnan(preset[i])) values_[i] = preset[i];
    return;
  }
  values_[Slot(id)] = Denormalize(Control(id), normalized);
}

// The initializer runs during static initialization and registers the format, so no other code
// needs to name this class. Nothing here reads the constant, hence the attribute.
[[maybe_unused]] const bool kRegistered =
    RegisterEditionFormat({"LV2", ".lv2", "an LV2 bundle", "an LV2 host (jalv.gtk3, Ardour)",
                           PrintInfo, OpenAs<Lv2Edition>});

}  // namespace
}  // namespace cli
