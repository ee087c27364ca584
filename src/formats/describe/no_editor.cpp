// Linked into a plug-in that has no editor sources.
#include "heddle/plugin/export.h"

heddle::EditorFactory heddle::ExportedEditor() {
  return nullptr;
}
