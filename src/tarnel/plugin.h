// The amplifier's class: its identity and a fresh processor per instance, without an editor.
#pragma once

#include "heddle/plugin/info.h"

namespace tarnel {

class TarnelPlugin : public heddle::Plugin {
 public:
  std::unique_ptr<heddle::Processor> CreateProcessor() override;
  heddle::Info GetInfo() override;
};

}  // namespace tarnel
