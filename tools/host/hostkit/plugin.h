// One plug-in instance driven the way a DAW drives it, with the host objects it talks to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/component_handler.h"
#include "hostkit/event_list.h"
#include "hostkit/host_context.h"
#include "hostkit/module.h"
#include "hostkit/parameter_changes.h"

namespace hostkit {

struct ParamInfo {
  vst3::ParamID id = 0;
  std::string title, short_title, units;
  int32_t step_count = 0;
  double default_normalized = 0;
  int32_t unit_id = 0;
  int32_t flags = 0;
};

// Equal but for the case of ASCII letters.
bool SameTitle(std::string_view a, std::string_view b);
// The parameter named `title_or_id`: a title compared case-insensitively, or a decimal ID.
const ParamInfo* FindParameter(const std::vector<ParamInfo>& params, std::string_view title_or_id);

class Plugin {
 public:
  // Creates the first "Audio Module Class" of the module, or the class `cid`, as IComponent
  // and queries IAudioProcessor, IEditController and IUnitInfo (each may be absent).
  static std::unique_ptr<Plugin> Create(std::shared_ptr<Module> module);
  static std::unique_ptr<Plugin> Create(std::shared_ptr<Module> module, const ClassID& cid);
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  // Closes if Close() was not called; problems are written to stderr.
  ~Plugin();

  vst3::IComponent* Component() const { return component_; }
  vst3::IAudioProcessor* Processor() const { return processor_; }    // null when not served
  vst3::IEditController* Controller() const { return controller_; }  // null when not served
  vst3::IUnitInfo* UnitInfo() const { return unit_info_; }           // null when not served
  ComponentHandler& Handler() { return handler_; }
  hostkit::HostContext& host_context() { return context_; }
  // The transport handed to every process call; projectTimeSamples advances per block.
  vst3::ProcessContext& ProcessContext() { return transport_; }

  // Every helper below throws HostError when the plug-in refuses or lacks the interface.

  // IComponent.initialize with the host context, then the component handler is installed.
  void Initialize();
  // Stereo in/out arrangement, main buses on, 32-bit float check, setupProcessing.
  void SetupProcessing(double sample_rate, int32_t max_block,
                       int32_t process_mode = vst3::kRealtime);
  void Activate();    // setActive(true), setProcessing(true)
  void Deactivate();  // setProcessing(false), setActive(false)

  // One block of 32-bit stereo (in[0..1], out[0..1], `frames` samples each); frames may be
  // 0 for a parameter flush. Returns the plug-in's result; allocates nothing.
  vst3::tresult Process(const float* const* in, float* const* out, int32_t frames,
                        ParameterChanges* changes = nullptr, EventList* events = nullptr);

  std::vector<uint8_t> GetState();
  // IComponent.setState, then IEditController.setComponentState with the same bytes.
  void SetState(std::span<const uint8_t> bytes);
  std::vector<uint8_t> GetControllerState();
  void SetControllerState(std::span<const uint8_t> bytes);

  std::vector<ParamInfo> Parameters();
  std::string ValueText(vst3::ParamID id, double normalized);
  std::optional<double> ValueFromText(vst3::ParamID id, std::string_view text);
  double PlainToNormalized(vst3::ParamID id, double plain);
  double NormalizedToPlain(vst3::ParamID id, double normalized);
  double Normalized(vst3::ParamID id);
  void SetNormalized(vst3::ParamID id, double normalized);

  void Terminate();  // handler removed, controller and component terminate
  // Deactivates and terminates as needed, releases every interface, and throws HostError
  // when the component's last release does not reach 0 or a host object is left with
  // references the plug-in took and did not give back.
  void Close();

 private:
  Plugin(std::shared_ptr<Module> module, vst3::IComponent* component);
  vst3::IAudioProcessor& NeedProcessor() const;
  vst3::IEditController& NeedController() const;
  std::vector<std::string> ShutDown();

  std::shared_ptr<Module> module_;
  HostContext context_;
  ComponentHandler handler_;
  vst3::IComponent* component_ = nullptr;
  vst3::IAudioProcessor* processor_ = nullptr;
  vst3::IEditController* controller_ = nullptr;
  vst3::IUnitInfo* unit_info_ = nullptr;
  bool initialized_ = false, active_ = false, processing_ = false;

  vst3::ProcessContext transport_{};
  float* inputs_[2] = {};
  float* outputs_[2] = {};
  vst3::AudioBusBuffers in_bus_{}, out_bus_{};
  vst3::ProcessData data_{};
};

}  // namespace hostkit
