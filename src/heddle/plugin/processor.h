// The contract a plug-in implements, and the optional capabilities the framework
// looks for at run time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "heddle/core/error.h"

namespace heddle {

namespace param {
class Registry;
}
namespace bus {
class Configuration;
}
namespace process {
class Context;
}
namespace state {
class Reader;
class Writer;
}  // namespace state
namespace programs {
struct FactoryProgramList;
}
namespace editor {
class EditorView;
struct EditorContext;
}  // namespace editor

class Processor {
 public:
  virtual ~Processor() = default;
  virtual Error Initialize(double sample_rate, int32_t max_block_size) = 0;
  virtual void ProcessAudio(process::Context& ctx) = 0;
  virtual Error SetActive(bool active) = 0;
  virtual bus::Configuration* GetBuses() = 0;
  virtual param::Registry* GetParameters() = 0;
  virtual int32_t GetLatencySamples() = 0;
  virtual int32_t GetTailSamples() = 0;
};

class AutomationParameterProcessor {
 public:
  virtual ~AutomationParameterProcessor() = default;
  virtual void AutomationParameterChanged(uint32_t id, double normalized) = 0;
};

class ProcessingStateProcessor {
 public:
  virtual ~ProcessingStateProcessor() = default;
  virtual Error SetProcessing(bool on) = 0;
};

class OutputEventCapacityProvider {
 public:
  virtual ~OutputEventCapacityProvider() = default;
  virtual int OutputEventCapacity(int32_t max_block_size) = 0;
};

class TerminatingProcessor {
 public:
  virtual ~TerminatingProcessor() = default;
  virtual Error Terminate() = 0;
};

class LatencyChangeProcessor {
 public:
  virtual ~LatencyChangeProcessor() = default;
  virtual void SetLatencyChangeNotifier(std::function<void()> notify) = 0;
};

// One host call as reported to an observer; method points at static text.
struct HostCall {
  std::string_view method;
  int64_t int_args[3] = {0, 0, 0};
  double float_arg = 0;
};

class HostCallObserver {
 public:
  virtual ~HostCallObserver() = default;
  virtual void ObserveHostCall(const HostCall& call) = 0;
};

class ControllerParameterProcessor {
 public:
  virtual ~ControllerParameterProcessor() = default;
  virtual void ControllerParameterChanged(uint32_t id, double normalized) = 0;
};

class MIDIControllerMapper {
 public:
  virtual ~MIDIControllerMapper() = default;
  // Returns true and sets *id when the controller is mapped.
  virtual bool MIDIControllerAssignment(int32_t bus, int16_t channel, int16_t controller,
                                        uint32_t* id) = 0;
};

class StatefulProcessor {
 public:
  virtual ~StatefulProcessor() = default;
  virtual Error LoadCustomState(state::Reader& reader) = 0;
  virtual Error SaveCustomState(state::Writer& writer) = 0;
};

class FactoryProgramProvider {
 public:
  virtual ~FactoryProgramProvider() = default;
  virtual programs::FactoryProgramList FactoryPrograms() = 0;
  virtual void ApplyFactoryProgram(int32_t index) = 0;
};

class EditorProvider {
 public:
  virtual ~EditorProvider() = default;
  virtual std::unique_ptr<editor::EditorView> CreateEditor(const editor::EditorContext& ctx) = 0;
};

}  // namespace heddle
