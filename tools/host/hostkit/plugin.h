// One plug-in instance driven the way a DAW drives it, with the host objects it talks to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/component_handler.h"
#include "hostkit/event_list.h"
#include "hostkit/host_context.h"
#include "hostkit/module.h"
#include "hostkit/parameter_changes.h"
#include "vst3/abi.h"

namespace hostkit {

struct ParamInfo {
  vst3::ParamID id = 0;
  std::string title, shortTitle, units;
  int32_t stepCount = 0;
  double defaultNormalized = 0;
  int32_t unitId = 0;
  int32_t flags = 0;
};

// The parameter named `titleOrId`: a title compared case-insensitively, or a decimal ID.
const ParamInfo* findParameter(const std::vector<ParamInfo>& params, std::string_view titleOrId);

class Plugin {
 public:
  // Creates the first "Audio Module Class" of the module, or the class `cid`, as IComponent
  // and queries IAudioProcessor, IEditController and IUnitInfo (each may be absent).
  static std::unique_ptr<Plugin> create(std::shared_ptr<Module> module);
  static std::unique_ptr<Plugin> create(std::shared_ptr<Module> module, const ClassID& cid);
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  // Closes if close() was not called; problems are written to stderr.
  ~Plugin();

  vst3::IComponent* component() const { return component_; }
  vst3::IAudioProcessor* processor() const { return processor_; }    // null when not served
  vst3::IEditController* controller() const { return controller_; }  // null when not served
  vst3::IUnitInfo* unitInfo() const { return unitInfo_; }            // null when not served
  ComponentHandler& handler() { return handler_; }
  HostContext& hostContext() { return context_; }
  // The transport handed to every process call; projectTimeSamples advances per block.
  vst3::ProcessContext& processContext() { return transport_; }

  // Every helper below throws HostError when the plug-in refuses or lacks the interface.

  // IComponent.initialize with the host context, then the component handler is installed.
  void initialize();
  // Stereo in/out arrangement, main buses on, 32-bit float check, setupProcessing.
  void setupProcessing(double sampleRate, int32_t maxBlock, int32_t processMode = 0);
  void activate();    // setActive(true), setProcessing(true)
  void deactivate();  // setProcessing(false), setActive(false)

  // One block of 32-bit stereo (in[0..1], out[0..1], `frames` samples each); frames may be
  // 0 for a parameter flush. Returns the plug-in's result; allocates nothing.
  vst3::tresult process(const float* const* in, float* const* out, int32_t frames,
                        ParameterChanges* changes = nullptr, EventList* events = nullptr);

  std::vector<uint8_t> getState();
  // IComponent.setState, then IEditController.setComponentState with the same bytes.
  void setState(std::span<const uint8_t> bytes);
  std::vector<uint8_t> getControllerState();
  void setControllerState(std::span<const uint8_t> bytes);

  std::vector<ParamInfo> parameters();
  std::string valueText(vst3::ParamID id, double normalized);
  std::optional<double> valueFromText(vst3::ParamID id, std::string_view text);
  double plainToNormalized(vst3::ParamID id, double plain);
  double normalizedToPlain(vst3::ParamID id, double normalized);
  double normalized(vst3::ParamID id);
  void setNormalized(vst3::ParamID id, double normalized);

  void terminate();  // handler removed, controller and component terminate
  // Deactivates and terminates as needed, releases every interface, and throws HostError
  // when the component's last release does not reach 0 or a host object is left with
  // references the plug-in took and did not give back.
  void close();

 private:
  Plugin(std::shared_ptr<Module> module, vst3::IComponent* component);
  vst3::IAudioProcessor& needProcessor() const;
  vst3::IEditController& needController() const;
  std::vector<std::string> shutDown();

  std::shared_ptr<Module> module_;
  HostContext context_;
  ComponentHandler handler_;
  vst3::IComponent* component_ = nullptr;
  vst3::IAudioProcessor* processor_ = nullptr;
  vst3::IEditController* controller_ = nullptr;
  vst3::IUnitInfo* unitInfo_ = nullptr;
  bool initialized_ = false, active_ = false, processing_ = false;

  vst3::ProcessContext transport_{};
  int32_t processMode_ = 0;
  float* inputs_[2] = {};
  float* outputs_[2] = {};
  vst3::AudioBusBuffers inBus_{}, outBus_{};
  vst3::ProcessData data_{};
};

}  // namespace hostkit
