/*
 * Supplies the default editor factory, which returns null whatever the context.
 */
#include "heddle/plugin/processor.h"

#include "heddle/editor/editor.h"

namespace heddle {

std::unique_ptr<editor::EditorView> Processor::CreateEditor(const editor::EditorContext&) {
  return nullptr;
}

}  // namespace heddle
