// Writes the Turtle files of the LV2 bundle from the amplifier's registry, identity and
// programs: tarnel-lv2-turtle OUTDIR PLUGIN_BINARY UI_BINARY.
#include <cstdio>
#include <fstream>
#include <string>

#include "bundle/lv2/edition.h"
#include "formats/lv2/turtle.h"
#include "heddle/param/registry.h"
#include "heddle/plugin/instance.h"
#include "tarnel/control_table.h"
#include "tarnel/identity.h"
#include "tarnel/plugin.h"
#include "tarnel/program_table.h"

namespace {

using lv2::wrapper::ControlHints;

// Model and Process enumerate the names their host texts use; the HPF is logarithmic.
ControlHints Hints(const heddle::param::Parameter& p) {
  // These two are tested before the table, so they get their names whatever log_factor their rows
  // hold.
  if (p.id == tarnel::Id(tarnel::Control::kModel)) return {tarnel::kModelNames, false};
  if (p.id == tarnel::Id(tarnel::Control::kProcess)) return {tarnel::kProcessNames, false};
  // Ids are used as indexes into kControlDefinitions, so this check must come before the lookup; a
  // parameter beyond the table gets default hints.
  if (p.id >= tarnel::kControlDefinitions.size()) return {};
  return {{}, tarnel::kControlDefinitions[p.id].log_factor > 0};
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A file that could not be opened and a write that failed both show up here: the stream keeps
  // its error state, and flush pushes the buffered text out before the test.
  if (out.flush()) return true;
  std::fprintf(stderr, "tarnel-lv2-turtle: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tarnel-lv2-turtle OUTDIR PLUGIN_BINARY UI_BINARY\n");
    return 2;
  }
  tarnel::TarnelPlugin plugin;
  auto instance = heddle::Instance::Create(plugin.CreateProcessor());
  // A true result from Initialize means failure. The instance must exist before value() is used,
  // hence the order of the tests.
  if (!instance || instance.value()->Initialize()) {
    std::fprintf(stderr, "tarnel-lv2-turtle: the amplifier does not start\n");
    return 1;
  }
  heddle::Processor& processor = instance.value()->GetProcessor();
  const tarnel::Identity& id = tarnel::kIdentity;
  lv2::wrapper::Description d;
  d.uri = id.plugin_uri;
  d.ui_uri = id.ui_uri;
  d.binary = argv[2];
  d.ui_binary = argv[3];
  // These names are used again below as output paths, so the description and the files on disk
  // agree.
  d.plugin_file = "tarnel.ttl";
  d.ui_file = "tarnel_ui.ttl";
  d.presets_file = "presets.ttl";
  d.lv2_class = "DistortionPlugin";
  d.info = plugin.GetInfo();
  d.vendor_url = id.url;
  d.ports = lv2::wrapper::Ports(*processor.GetParameters(), instance.value()->Buses(),
                                tarnel::lv2edition::kMonitors);
  d.monitors = tarnel::lv2edition::kMonitors;
  d.hints = Hints;
  for (int p = 0; p < tarnel::kProgramCount; ++p)
    d.presets.push_back(
        {tarnel::kProgramNames[p], {tarnel::kPrograms[p].begin(), tarnel::kPrograms[p].end()}});
  const std::string dir = std::string(argv[1]) + "/";
  // Stops at the first file that fails, leaving those already written in place. OUTDIR must exist,
  // since ofstream creates no directories.
  const bool ok = Write(dir + "manifest.ttl", lv2::wrapper::ManifestTurtle(d)) &&
                  Write(dir + d.plugin_file, lv2::wrapper::PluginTurtle(d)) &&
                  Write(dir + d.ui_file, lv2::wrapper::UiTurtle(d)) &&
                  Write(dir + d.presets_file, lv2::wrapper::PresetsTurtle(d));
  return ok ? 0 : 1;
}
