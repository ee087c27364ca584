#include "formats/lv2/ports.h"

#include <cctype>

#include "heddle/bus/configuration.h"
#include "heddle/param/registry.h"

namespace lv2::wrapper {

std::vector<heddle::param::Parameter*> ControlParameters(const heddle::param::Registry& registry) {
  std::vector<heddle::param::Parameter*> controls;
  // Factory programs are presets, not a port.
  for (const auto& p : registry.Inputs())
    if (p->Automatable() && !(p->flags & heddle::param::kProgramChange))
      controls.push_back(p.get());
  for (const auto& p : registry.Outputs()) controls.push_back(p.get());
  return controls;
}

std::string Symbol(std::string_view name) {
  std::string s;
  bool gap = false;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !s.empty()) s += '_';
      s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      gap = false;
    } else {
      gap = true;
    }
  }
  // A symbol may not start with a digit.
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) s.insert(0, "_");
  return s;
}

std::string ChannelName(int32_t channel, int32_t channel_count) {
  if (channel_count == 2) return channel == 0 ? "Left" : "Right";
  return std::to_string(channel + 1);
}

namespace {

void AddAudio(std::vector<Port>& ports, const heddle::bus::Configuration& buses,
              heddle::bus::Direction direction) {
  for (const heddle::bus::Info& bus : buses.AudioBuses()) {
    if (bus.direction != direction) continue;
    for (int32_t c = 0; c < bus.channel_count; ++c) {
      Port p;
      p.kind = direction == heddle::bus::kInput ? PortKind::kAudioInput : PortKind::kAudioOutput;
      p.index = static_cast<uint32_t>(ports.size());
      p.name = bus.name + " " + ChannelName(c, bus.channel_count);
      p.symbol = Symbol(p.name);
      p.group = bus.name;
      p.channel = c;
      p.channel_count = bus.channel_count;
      ports.push_back(std::move(p));
    }
  }
}

}  // namespace

std::vector<Port> Ports(const heddle::param::Registry& registry,
                        const heddle::bus::Configuration* buses, bool transport) {
  std::vector<Port> ports;
  for (const heddle::param::Parameter* parameter : ControlParameters(registry)) {
    Port p;
    p.kind = parameter->IsOutput() ? PortKind::kControlOutput : PortKind::kControlInput;
    p.index = static_cast<uint32_t>(ports.size());
    p.name = parameter->name;
    p.symbol = Symbol(parameter->name);
    p.parameter = parameter;
    ports.push_back(std::move(p));
  }
  if (buses) {
    AddAudio(ports, *buses, heddle::bus::kInput);
    AddAudio(ports, *buses, heddle::bus::kOutput);
  }
  if (transport) {
    Port p;
    p.kind = PortKind::kTransport;
    p.index = static_cast<uint32_t>(ports.size());
    p.symbol = "transport";
    p.name = "Transport";
    ports.push_back(std::move(p));
  }
  return ports;
}

}  // namespace lv2::wrapper
