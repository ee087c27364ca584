/*
 * Makes the processor that opens its own panel: the plug-in hands out an AmpHeadProcessor, whose
 * CreateEditor takes both the parameter source and the layout from that one instance.
 */
#include "tarnel/editor/amp_head_plugin.h"

#include "panel/panelkit/view.h"
#include "tarnel/editor/layout.h"

namespace tarnel::editor {

std::unique_ptr<heddle::editor::EditorView> AmpHeadProcessor::CreateEditor(
    const heddle::editor::EditorContext& ctx) {
  return panel::panelkit::PanelEditor(ctx, panel::panelkit::RegistrySource(*GetParameters()),
                                      Layout(*this));
}

std::unique_ptr<heddle::Processor> AmpHeadPlugin::CreateProcessor() {
  return std::make_unique<AmpHeadProcessor>();
}

}  // namespace tarnel::editor
