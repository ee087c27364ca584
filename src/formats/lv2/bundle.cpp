/*
 * Sets up one instance of the plug-in, derives the ports from its parameters and buses, then
 * selects each factory program on it in turn and reads the control inputs back as preset values.
 * All of it is collected in one Bundle, which the Turtle functions turn into text. Ports come
 * before presets, because a preset's values follow the order of the control input ports. Files are
 * written one after another, and the first error ends the run, leaving earlier files in place.
 */
#include "formats/lv2/bundle.h"

#include <cctype>
#include <fstream>

#include "heddle/param/registry.h"
#include "heddle/plugin/instance.h"
#include "heddle/programs/factory_programs.h"

namespace lv2::wrapper {

namespace {

std::string Lower(std::string_view name) {
  std::string s(name);
  // tolower is undefined for most negative values, which a plain char may hold, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Each program as a fresh instance selects it, in the control inputs' plain values.
std::vector<Preset> Presets(heddle::Instance& instance, const std::vector<Port>& ports) {
  std::vector<Preset> presets;
  heddle::programs::FactoryPrograms* programs = instance.Programs();
  if (!programs) return presets;
  const std::vector<std::string>& names = programs->List().names;
  for (size_t i = 0; i < names.size(); ++i) {
    (void)instance.SetParamNormalized(programs->List().parameter_id,
                                      programs->Parameter()->Normalize(static_cast<double>(i)));
    Preset preset{names[i], {}};
    for (const Port& p : ports)
      if (p.kind == PortKind::kControlInput) preset.plain.push_back(p.parameter->GetPlain());
    presets.push_back(std::move(preset));
  }
  return presets;
}

heddle::Error Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A failed open or write leaves the stream in a failed state, so this one test after the flush
  // covers all three steps.
  return out.flush() ? heddle::Error() : heddle::Errorf("cannot write %s", path);
}

}  // namespace

heddle::Error WriteBundle(const heddle::PluginClass& plugin, const std::string& dir,
                          std::string binary, std::string ui_binary) {
  auto created = heddle::Instance::Create(plugin.create());
  if (!created) return created.error();
  heddle::Instance& instance = *created.value();
  if (heddle::Error err = instance.Initialize()) return err;
  const heddle::param::Registry* registry = instance.GetProcessor().GetParameters();
  if (!registry) return heddle::Errorf("the processor has no parameters");
  const std::string stem = Lower(plugin.description.name);
  Bundle b{plugin.description,
           std::move(binary),
           std::move(ui_binary),
           stem + ".ttl",
           stem + "_ui.ttl",
           "presets.ttl",
           Ports(*registry, instance.Buses(), instance.GetProcessor().UsesTransport()),
           {}};
  b.presets = Presets(instance, b.ports);
  const std::string at = dir + "/";
  if (heddle::Error err = Write(at + "manifest.ttl", ManifestTurtle(b))) return err;
  if (heddle::Error err = Write(at + b.plugin_file, PluginTurtle(b))) return err;
  if (!b.ui_binary.empty())
    if (heddle::Error err = Write(at + b.ui_file, UiTurtle(b))) return err;
  // A plug-in without programs is a success without a presets file.
  if (b.presets.empty()) return {};
  return Write(at + b.presets_file, PresetsTurtle(b));
}

}  // namespace lv2::wrapper
