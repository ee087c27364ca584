// What a plug-in's library offers every format wrapper: its description, its processor and,
// where the format has one, its editor. A plug-in names them once, with the two macros below;
// heddle_add_plugin links the wrappers' entry points around them.
//
//   inline constexpr heddle::Description kGain = {...};
//   HEDDLE_EXPORT_PLUGIN(kGain, GainProcessor)        // in a source of SOURCES
//   HEDDLE_EXPORT_EDITOR(MakeGainEditor)              // in a source of EDITOR_SOURCES
#pragma once

#include <memory>

#include "heddle/editor/context.h"
#include "heddle/editor/editor.h"
#include "heddle/plugin/description.h"
#include "heddle/plugin/processor.h"

namespace heddle {

namespace param {
class Registry;
}

struct PluginClass {
  const Description& description;
  // A new processor per instance; they share nothing.
  std::unique_ptr<Processor> (*create)();
};

// The parameters are the instance's (or, where the editor lives apart from it, copies whose
// values follow the host), valid for the call; the editor keeps the ones it uses. Null when
// the editor cannot be built.
using EditorFactory = std::unique_ptr<editor::EditorView> (*)(const editor::EditorContext& context,
                                                              const param::Registry& parameters);

// Defined by HEDDLE_EXPORT_PLUGIN.
const PluginClass& ExportedPlugin();
// Defined by HEDDLE_EXPORT_EDITOR; a plug-in without editor sources gets the framework's null.
EditorFactory ExportedEditor();

}  // namespace heddle

#define HEDDLE_EXPORT_PLUGIN(description, ProcessorType)                                     \
  static_assert(::heddle::HasCommonFields(description));                                     \
  auto ::heddle::ExportedPlugin()->const ::heddle::PluginClass& {                            \
    static const ::heddle::PluginClass kClass{description,                                   \
                                              []() -> std::unique_ptr<::heddle::Processor> { \
                                                return std::make_unique<ProcessorType>();    \
                                              }};                                            \
    return kClass;                                                                           \
  }

#define HEDDLE_EXPORT_EDITOR(make_editor)                    \
  auto ::heddle::ExportedEditor()->::heddle::EditorFactory { \
    return make_editor;                                      \
  }
