// The amplifier with the amp head as the editor its processor creates, for formats whose
// editor shares the processor's instance.
#pragma once

#include <memory>

#include "tarnel/plugin.h"
#include "tarnel/processor.h"

namespace tarnel::editor {

class AmpHeadProcessor final : public AmpProcessor {
 public:
  // The amp head over this instance's parameters; null when the panel cannot be built.
  std::unique_ptr<heddle::editor::EditorView> CreateEditor(
      const heddle::editor::EditorContext& ctx) override;
};

class AmpHeadPlugin final : public TarnelPlugin {
 public:
  std::unique_ptr<heddle::Processor> CreateProcessor() override;
};

}  // namespace tarnel::editor
