// The VST 3 edition: Name.vst3/Contents/x86_64-linux/Name.so loaded as a DAW loads it.
#include <algorithm>
#include <cstdio>

#include "cli/edition.h"
#include "cli/loaded_plugin.h"
#include "heddle/core/utf.h"
#include "hostkit/host_error.h"

namespace cli {
namespace {

using hostkit::HostError;

// The hex value is printed in every case, so bits without an entry in the table still show up.
// With the standard VST 3 values, 0x11 gives "0x11 (classes discardable, unicode)", while 0 gives
// just "0x0".
std::string FactoryFlagsText(int32_t flags) {
  static const struct {
    int32_t bit;
    const char* name;
  } kNames[] = {{vst3::kFactoryClassesDiscardable, "classes discardable"},
                {vst3::kFactoryLicenseCheck, "licence check"},
                {vst3::kFactoryComponentNonDiscardable, "component non-discardable"},
                {vst3::kFactoryUnicode, "unicode"}};
  std::string list;
  for (const auto& n : kNames)
    if (flags & n.bit) list += (list.empty() ? "" : ", ") + std::string(n.name);
  // The longest text is "0x", eight digits and the terminator, 11 bytes.
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", unsigned(flags));
  return list.empty() ? hex : std::string(hex) + " (" + list + ")";
}

// Works from the module's factory alone and creates no plug-in instance, so it reports on a bundle
// without running a processor or controller.
void PrintInfo(const std::string& bundle) {
  auto module = hostkit::Module::Open(bundle);
  const hostkit::FactoryInfo f = module->factory_info();
  std::printf("library      %s\n", module->Library().c_str());
  std::printf("vendor       %s\nurl          %s\nemail        %s\nflags        %s\n",
              f.vendor.c_str(), f.url.c_str(), f.email.c_str(), FactoryFlagsText(f.flags).c_str());
  // Also decides whether the extended class fields are printed below.
  const bool second = module->FactoryAnswers(vst3::IPluginFactory2_iid);
  std::printf("factory      IPluginFactory%s%s\n", second ? ", IPluginFactory2" : "",
              module->FactoryAnswers(vst3::IPluginFactory3_iid) ? ", IPluginFactory3" : "");
  const auto classes = module->Classes();
  std::printf("classes      %zu\n", classes.size());
  for (size_t i = 0; i < classes.size(); ++i) {
    const auto& c = classes[i];
    std::printf(
        "class %zu\n  cid          %s\n  cardinality  %d%s\n  category     %s\n  name         %s\n",
        i, hostkit::HexId(c.cid).c_str(), c.cardinality,
        c.cardinality == vst3::kManyInstances ? " (many instances)" : "", c.category.c_str(),
        c.name.c_str());
    // Subcategory, vendor, version, SDK and class flags belong to the class record that
    // IPluginFactory2 added; a factory with only the first interface gets the short form.
    if (second)
      std::printf(
          "  subcategory  %s\n  vendor       %s\n  version      %s\n  sdk          %s\n"
          "  class flags  0x%X\n",
          c.sub_categories.c_str(), c.vendor.c_str(), c.version.c_str(), c.sdk_version.c_str(),
          c.class_flags);
  }
  module->Close();
}

// Units are fetched by index but refer to each other by ID, so both are printed. An entry that
// fails is reported with its result and the remaining ones are still listed.
void PrintUnits(vst3::IUnitInfo* u) {
  const int32_t units = u->vtbl->getUnitCount(u);
  std::printf("units %d (selected %d)\n", units, u->vtbl->getSelectedUnit(u));
  for (int32_t i = 0; i < units; ++i) {
    vst3::UnitInfo info{};
    const vst3::tresult r = u->vtbl->getUnitInfo(u, i, &info);
    if (r != vst3::kResultOk) {
      std::printf("  unit %d: getUnitInfo returned %s\n", i, hostkit::ResultText(r).c_str());
      continue;
    }
    std::printf("  unit %d: id %d \"%s\", parent %d, program list %d\n", i, info.id,
                heddle::utf::TakeUtf16(info.name).c_str(), info.parentUnitId, info.programListId);
  }
}

void PrintProgramLists(vst3::IUnitInfo* u) {
  const int32_t lists = u->vtbl->getProgramListCount(u);
  std::printf("program lists %d\n", lists);
  for (int32_t i = 0; i < lists; ++i) {
    // Zeroed afresh for each list, so nothing from the preceding entry can carry over.
    vst3::ProgramListInfo info{};
    const vst3::tresult r = u->vtbl->getProgramListInfo(u, i, &info);
    if (r != vst3::kResultOk) {
      std::printf("  list %d: getProgramListInfo returned %s\n", i, hostkit::ResultText(r).c_str());
      continue;
    }
    std::printf("  list %d: id %d \"%s\", %d programs\n", i, info.id,
                heddle::utf::TakeUtf16(info.name).c_str(), info.programCount);
    // A count of zero or less prints the heading line and no programs.
    for (int32_t p = 0; p < info.programCount; ++p) {
      vst3::String128 name{};
      // Names are looked up by the list's ID and the program's index; the loop index i would be
      // the wrong key, since IDs need not match positions.
      const vst3::tresult nr = u->vtbl->getProgramName(u, info.id, p, name);
      if (nr == vst3::kResultOk)
        std::printf("    %d  %s\n", p, heddle::utf::TakeUtf16(name).c_str());
      else
        std::printf("    %d  (getProgramName returned %s)\n", p, hostkit::ResultText(nr).c_str());
    }
  }
}

// Adapts one loaded plug-in to the Edition interface. Parameter calls and audio go straight to the
// instance, while loading state and closing go through the LoadedPlugin that owns it. Audio runs
// as Start, any number of Process calls, then Stop.
class Vst3Edition final : public Edition {
 public:
  explicit Vst3Edition(const std::string& bundle) : loaded_(bundle) {}

  std::string Name() override { return loaded_.Name(); }

  void PrintPrograms() override {
    vst3::IUnitInfo* u = plugin_.UnitInfo();
    if (!u) {
      std::printf("the plug-in does not serve IUnitInfo: no units or program lists\n");
      return;
    }
    PrintUnits(u);
    PrintProgramLists(u);
    // Parameters and their texts are the controller's business, so without one the output ends
    // after the units and lists.
    if (!plugin_.Controller()) return;
    for (const auto& p : plugin_.Parameters())
      if (p.flags & vst3::kIsProgramChange)
        std::printf("program-change parameter %u \"%s\", current %s\n", p.id, p.title.c_str(),
                    plugin_.ValueText(p.id, plugin_.Normalized(p.id)).c_str());
  }

  std::vector<hostkit::ParamInfo> Parameters() override { return plugin_.Parameters(); }
  std::string ValueText(uint32_t id, double normalized) override {
    return plugin_.ValueText(id, normalized);
  }
  std::optional<double> ValueFromText(uint32_t id, std::string_view text) override {
    return plugin_.ValueFromText(id, text);
  }
  double PlainToNormalized(uint32_t id, double plain) override {
    return plugin_.PlainToNormalized(id, plain);
  }
  double NormalizedToPlain(uint32_t id, double normalized) override {
    return plugin_.NormalizedToPlain(id, normalized);
  }
  double Normalized(uint32_t id) override { return plugin_.Normalized(id); }
  void SetNormalized(uint32_t id, double normalized) override {
    plugin_.SetNormalized(id, normalized);
  }

  std::vector<uint8_t> SaveState() override { return plugin_.GetState(); }
  // Unlike SaveState, this goes through the LoadedPlugin, which takes the path along with the
  // bytes.
  void LoadState(const std::string& path, std::span<const uint8_t> bytes) override {
    loaded_.LoadState(path, bytes);
  }

  // A block holds at most one point per parameter and offset.
  void Start(double rate, int32_t max_block) override {
    // At least one, so that a plug-in without parameters still gets a list of nonzero capacity.
    const size_t params = std::max<size_t>(plugin_.Parameters().size(), 1);
    // Offsets in a block run from 0 to max_block - 1, so max_block points per parameter are
    // enough: 512 for a 512-frame block. Each Start replaces the previous object.
    changes_ = std::make_unique<hostkit::ParameterChanges>(int32_t(params), max_block);
    // Setup has to precede activation, as VST 3 accepts a new rate or block size only while the
    // component is inactive.
    plugin_.SetupProcessing(rate, max_block);
    plugin_.Activate();
  }

  // Needs an earlier Start, which creates changes_. If a change cannot be added, it throws before
  // the plug-in sees the block.
  void Process(const float* const in[2], float* const out[2], int32_t frames,
               std::span<const Change> changes) override {
    // Without this, the previous block's points would be sent again.
    changes_->clear();
    for (const Change& c : changes)
      if (changes_->Add(c.id, c.offset, c.value) != vst3::kResultOk)
        throw HostError("the block's parameter changes did not fit the host's lists");
    const vst3::tresult r = plugin_.Process(in, out, frames, changes_.get());
    if (r != vst3::kResultOk)
      throw HostError("IAudioProcessor.process returned " + hostkit::ResultText(r));
  }

  // Deactivates before checking, so the plug-in has already been stopped when the exception for
  // leftover references is thrown. Without a previous Start there are no changes to check.
  void Stop() override {
    plugin_.Deactivate();
    if (changes_ && !changes_->Balanced())
      throw HostError("the plug-in kept references to the parameter changes");
  }

  void Close() override { loaded_.Close(); }

 private:
  LoadedPlugin loaded_;
  // Must stay below loaded_: members are initialised in declaration order, and this reference is
  // taken from it.
  hostkit::Plugin& plugin_ = loaded_.Instance();
  std::unique_ptr<hostkit::ParameterChanges> changes_;
};

// The variable exists for its initialiser, which registers the format; nothing reads the value,
// hence maybe_unused. PrintInfo is passed as a plain function and so needs no Vst3Edition object.
[[maybe_unused]] const bool kRegistered = RegisterEditionFormat(
    {"VST 3", ".vst3", "a VST 3 bundle", nullptr, PrintInfo, OpenAs<Vst3Edition>});

}  // namespace
}  // namespace cli
