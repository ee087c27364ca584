// One LV2 instance of a plug-in around the format-neutral instance: the host's port buffers,
// the control values last taken from them, the output parameters and the state property. Every run
// hands the instance a change at offset 0 for each control input whose value moved, in port
// order, and then the block; nothing on that path allocates or locks.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "formats/lv2/host_features.h"
#include "formats/lv2/plugin_class.h"
#include "formats/lv2/ports.h"
#include "formats/lv2/transport.h"
#include "heddle/plugin/instance.h"

namespace lv2::wrapper {

class PluginInstance {
 public:
  // Null, after a line on the host's log, when the processor refuses the sample rate or
  // does not start.
  static std::unique_ptr<PluginInstance> Create(const PluginClass& cls, double sample_rate,
                                                const LV2_Feature* const* features);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // Unknown ports are ignored; null disconnects.
  void Connect(uint32_t port, void* data);
  void Activate();
  void Deactivate();
  // Before activation, or while an audio port is unconnected, the connected audio outputs
  // get silence; the control inputs still take effect in the latter case.
  void Run(uint32_t sample_count);

  LV2_State_Status Save(LV2_State_Store_Function store, LV2_State_Handle handle) const;
  // Loads the blob as the VST 3 edition loads its state: control values without trim
  // updates, then the values the ports hold count as taken. A bad blob changes nothing; a
  // state without the property loads the state the instance had when it was made.
  LV2_State_Status Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

 private:
  // The audio ports of one bus, consecutive in audio_.
  struct BusPorts {
    heddle::bus::Direction direction;
    size_t bus;
    size_t first;
    int32_t channels;
  };
  PluginInstance(const PluginClass& cls, std::shared_ptr<heddle::Instance> instance,
                 HostFeatures host, double sample_rate, uint32_t max_block,
                 std::vector<uint8_t> fresh_state);
  bool AudioConnected() const;
  void SilenceOutputs(uint32_t sample_count) const;
  void MapBuses(uint32_t offset);
  void AddControlChanges();
  void WriteOutputs();

  const PluginClass& class_;
  std::shared_ptr<heddle::Instance> instance_;
  HostFeatures host_;
  const double sample_rate_;
  const uint32_t max_block_;
  LV2_URID state_key_ = 0, chunk_type_ = 0;
  std::vector<uint8_t> fresh_state_;
  bool active_ = false;

  std::vector<const heddle::param::Parameter*> controls_;
  std::vector<const float*> control_ports_;
  // Written by run and by restore, which a host may call from its own thread.
  std::vector<std::atomic<float>> taken_;
  std::vector<const heddle::param::Parameter*> outputs_;
  std::vector<float*> output_ports_;
  std::vector<float*> audio_;  // inputs, then outputs
  std::vector<BusPorts> buses_;
  std::vector<float*> bus_scratch_;
  size_t first_output_ = 0;
  // Only for a processor that reads the transport.
  std::optional<TransportFollower> transport_follower_;
  const LV2_Atom_Sequence* transport_port_ = nullptr;
  heddle::process::TransportInfo transport_;
};

}  // namespace lv2::wrapper
