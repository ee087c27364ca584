/*
 * Forwards the exported plug-in class and its editor factory to the functions held in one shared
 * ServedClass, so a test has to set them before the host side creates a processor or an editor.
 */
#include "formats/vst3/test_class.h"

#include "support/test_description.h"

namespace vst3test {

ServedClass& Served() {
  static ServedClass served;
  return served;
}

namespace {

constexpr heddle::Description kTest = [] {
  heddle::Description d = testsupport::kTestDescription;
  d.vst3.subcategories = "Fx";
  return d;
}();

std::unique_ptr<heddle::Processor> Create() {
  // Looked up at each creation, so a replaced function affects only later ones; an empty one
  // yields null.
  return Served().make_processor ? Served().make_processor() : nullptr;
}

std::unique_ptr<heddle::editor::EditorView> MakeEditor(const heddle::editor::EditorContext& ctx,
                                                       const heddle::param::Registry& params) {
  return Served().make_editor ? Served().make_editor(ctx, params) : nullptr;
}

}  // namespace

}  // namespace vst3test

const heddle::PluginClass& heddle::ExportedPlugin() {
  static const PluginClass kClass{vst3test::kTest, vst3test::Create};
  return kClass;
}

heddle::EditorFactory heddle::ExportedEditor() {
  return vst3test::MakeEditor;
}
