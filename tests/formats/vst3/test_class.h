// The one class a VST 3 test program's factory serves. Each test instance says what it makes:
// the factory creates whatever processor, and editor, were set last.
#pragma once

#include <functional>
#include <memory>

#include "formats/vst3/plugin_class.h"
#include "heddle/plugin/export.h"

namespace vst3test {

struct ServedClass {
  std::function<std::unique_ptr<heddle::Processor>()> make_processor;
  // Empty: the class has an editor factory that builds none.
  std::function<std::unique_ptr<heddle::editor::EditorView>(const heddle::editor::EditorContext&,
                                                            const heddle::param::Registry&)>
      make_editor;
};
ServedClass& Served();

// The served class's ID, as a host reads it from the factory.
inline const vst3::wrapper::ClassId& TestClassId() {
  return vst3::wrapper::Served().id;
}

}  // namespace vst3test
