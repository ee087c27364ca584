// A plug-in's describe step, linked against its description and processor and run while it is
// built:
//   NAME-describe check FORMAT...        refuses a description that lacks what a format needs
//   NAME-describe lv2 DIR BINARY [UI]    writes the LV2 bundle's Turtle files into DIR
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "formats/clap/descriptor.h"
#include "formats/lv2/bundle.h"
#include "formats/lv2/plugin_class.h"
#include "formats/vst3/plugin_class.h"
#include "heddle/plugin/export.h"

namespace {

// The field a format needs that the description lacks; "" when it has them all, nothing for
// a format this tool does not know.
std::optional<std::string_view> Missing(std::string_view format, const heddle::Description& d) {
  if (format == "VST3") return vst3::wrapper::MissingField(d);
  if (format == "LV2") return lv2::wrapper::MissingField(d, heddle::ExportedEditor() != nullptr);
  if (format == "CLAP") return clap::wrapper::MissingField(d);
  // The program needs only the common fields, which the export already checked.
  if (format == "STANDALONE") return "";
  return std::nullopt;
}

int Check(int argc, char** argv) {
  const heddle::Description& d = heddle::ExportedPlugin().description;
  for (int i = 2; i < argc; ++i) {
    const std::optional<std::string_view> missing = Missing(argv[i], d);
    if (!missing) {
      std::fprintf(stderr, "describe: unknown format %s\n", argv[i]);
      return 2;
    }
    if (!missing->empty()) {
      std::fprintf(stderr, "%s: the %s edition needs %s in the plug-in's description\n",
                   std::string(d.name).c_str(), argv[i], std::string(*missing).c_str());
      return 1;
    }
  }
  return 0;
}

int WriteLv2(int argc, char** argv) {
  const heddle::Error err = lv2::wrapper::WriteBundle(heddle::ExportedPlugin(), argv[2], argv[3],
                                                      argc > 4 ? argv[4] : "");
  if (!err) return 0;
  std::fprintf(stderr, "describe: %s\n", err.Text().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "check") return Check(argc, argv);
  if (command == "lv2" && (argc == 4 || argc == 5)) return WriteLv2(argc, argv);
  std::fprintf(stderr,
               "usage: describe check FORMAT...\n"
               "       describe lv2 DIR BINARY [UI_BINARY]\n");
  return 2;
}
