// The amp head as the plug-in's editor, in every format that has one.
#include "heddle/plugin/export.h"

#include "tarnel/editor/layout.h"

namespace {

std::unique_ptr<heddle::editor::EditorView> MakeEditor(const heddle::editor::EditorContext& ctx,
                                                       const heddle::param::Registry& parameters) {
  return tarnel::editor::MakeAmpHead(ctx, parameters,
                                     std::string(heddle::ExportedPlugin().description.name));
}

}  // namespace

HEDDLE_EXPORT_EDITOR(MakeEditor)
