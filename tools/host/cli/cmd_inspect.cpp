// info, params and programs: what the bundle serves.
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/loaded_plugin.h"
#include "cli/report.h"
#include "heddle/core/utf.h"
#include "hostkit/host_error.h"
#include "hostkit/module.h"
#include "hostkit/plugin.h"

namespace cli {
namespace {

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
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", unsigned(flags));
  return list.empty() ? hex : std::string(hex) + " (" + list + ")";
}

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
    vst3::ProgramListInfo info{};
    const vst3::tresult r = u->vtbl->getProgramListInfo(u, i, &info);
    if (r != vst3::kResultOk) {
      std::printf("  list %d: getProgramListInfo returned %s\n", i, hostkit::ResultText(r).c_str());
      continue;
    }
    std::printf("  list %d: id %d \"%s\", %d programs\n", i, info.id,
                heddle::utf::TakeUtf16(info.name).c_str(), info.programCount);
    for (int32_t p = 0; p < info.programCount; ++p) {
      vst3::String128 name{};
      const vst3::tresult nr = u->vtbl->getProgramName(u, info.id, p, name);
      if (nr == vst3::kResultOk)
        std::printf("    %d  %s\n", p, heddle::utf::TakeUtf16(name).c_str());
      else
        std::printf("    %d  (getProgramName returned %s)\n", p, hostkit::ResultText(nr).c_str());
    }
  }
}

void PrintProgramParameters(hostkit::Plugin& plugin) {
  for (const auto& p : plugin.Parameters())
    if (p.flags & vst3::kIsProgramChange)
      std::printf("program-change parameter %u \"%s\", current %s\n", p.id, p.title.c_str(),
                  plugin.ValueText(p.id, plugin.Normalized(p.id)).c_str());
}

}  // namespace

int RunInfo(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 1, "BUNDLE");
  auto module = hostkit::Module::Open(args.positional[0]);
  const hostkit::FactoryInfo f = module->factory_info();
  std::printf("library      %s\n", module->Library().c_str());
  std::printf("vendor       %s\nurl          %s\nemail        %s\nflags        %s\n",
              f.vendor.c_str(), f.url.c_str(), f.email.c_str(), FactoryFlagsText(f.flags).c_str());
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
    if (second)
      std::printf(
          "  subcategory  %s\n  vendor       %s\n  version      %s\n  sdk          %s\n"
          "  class flags  0x%X\n",
          c.sub_categories.c_str(), c.vendor.c_str(), c.version.c_str(), c.sdk_version.c_str(),
          c.class_flags);
  }
  module->Close();
  return 0;
}

int RunParams(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 1, "BUNDLE");
  LoadedPlugin loaded(args.positional[0]);
  PrintParameterTable(loaded.Instance());
  loaded.Close();
  return 0;
}

int RunPrograms(const Words& words) {
  const Args args = ParseArgs(words, {}, {});
  ExpectPositional(args, 1, "BUNDLE");
  LoadedPlugin loaded(args.positional[0]);
  hostkit::Plugin& plugin = loaded.Instance();
  if (vst3::IUnitInfo* u = plugin.UnitInfo()) {
    PrintUnits(u);
    PrintProgramLists(u);
    if (plugin.Controller()) PrintProgramParameters(plugin);
  } else {
    std::printf("the plug-in does not serve IUnitInfo: no units or program lists\n");
  }
  loaded.Close();
  return 0;
}

}  // namespace cli
