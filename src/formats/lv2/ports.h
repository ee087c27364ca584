// The ports of a plug-in as its LV2 edition numbers them: one control input per automatable
// parameter in registration order (the program selector left out), then one control output
// per output parameter, then every channel of the audio input buses and of the audio output
// buses, bus by bus, and last, for a processor that reads the transport, the atom input the
// host's time positions arrive on. The plug-in, its editor and the Turtle generator all number
// them with this one function.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace heddle::param {
class Parameter;
class Registry;
}  // namespace heddle::param

namespace heddle::bus {
class Configuration;
}

namespace lv2::wrapper {

enum class PortKind { kControlInput, kControlOutput, kAudioInput, kAudioOutput, kTransport };

struct Port {
  PortKind kind = PortKind::kControlInput;
  uint32_t index = 0;
  std::string symbol;
  std::string name;
  const heddle::param::Parameter* parameter = nullptr;  // control ports
  std::string group;                                    // audio: the bus name
  int32_t channel = 0;                                  // audio: within its bus
  int32_t channel_count = 0;                            // audio: of its bus
};

// The parameters of the control ports, in port order: the inputs, then the outputs.
std::vector<heddle::param::Parameter*> ControlParameters(const heddle::param::Registry& registry);

// Every port in index order; no buses give no audio ports.
std::vector<Port> Ports(const heddle::param::Registry& registry,
                        const heddle::bus::Configuration* buses, bool transport);

// A port symbol from a name: lower case, each run of other characters one underscore.
std::string Symbol(std::string_view name);

// "Left" and "Right" for the two channels of a stereo bus, else the channel's number from 1.
std::string ChannelName(int32_t channel, int32_t channel_count);

}  // namespace lv2::wrapper
