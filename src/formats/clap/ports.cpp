// The audio ports (the instance's audio buses, each main one paired in place with its partner),
// latency, tail and render mode.
#include <algorithm>
#include <cstring>

#include "formats/clap/extensions.h"
#include "formats/clap/plugin.h"

namespace clap::wrapper {

namespace {

uint32_t PortCount(const clap_plugin* plugin, bool is_input) {
  return OnPlugin("clap_plugin_audio_ports.count", plugin, 0u, [&](Plugin& p) {
    p.GetHost().CheckMainThread("clap_plugin_audio_ports.count");
    return uint32_t(p.AudioBuses(is_input).size());
  });
}

bool PortInfo(const clap_plugin* plugin, uint32_t index, bool is_input,
              clap_audio_port_info* info) {
  return OnPlugin("clap_plugin_audio_ports.get", plugin, false, [&](Plugin& p) {
    p.GetHost().CheckMainThread("clap_plugin_audio_ports.get");
    const auto& buses = p.AudioBuses(is_input);
    // A null info or an index past the last bus is refused before anything is written; with two
    // buses, index 2 answers false.
    if (!info || index >= buses.size()) return false;
    const heddle::bus::Info& b = *buses[index];
    std::memset(info, 0, sizeof *info);
    info->id = index;
    // The struct was zeroed above and at most one byte less than the field is copied, so the name
    // stays null-terminated: with the 256-byte field, a 300-byte name is cut to 255.
    const size_t n = std::min(b.name.size(), sizeof info->name - 1);
    std::memcpy(info->name, b.name.data(), n);
    // CLAP wants the main port at index 0, so a main bus further down the list gets no flag.
    if (index == 0 && b.bus_type == heddle::bus::kMain) info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = uint32_t(b.channel_count);
    info->port_type = b.channel_count == 2   ? CLAP_PORT_STEREO
                      : b.channel_count == 1 ? CLAP_PORT_MONO
                                             : nullptr;
    // Ids are bus indices in both directions, so the same index names the partner. With two inputs
    // and one output, input 0 pairs with output 0 and input 1 gets CLAP_INVALID_ID.
    info->in_place_pair = index < p.AudioBuses(!is_input).size() ? index : CLAP_INVALID_ID;
    return true;
  });
}

// Valid before activation too: Carla asks first.
uint32_t Latency(const clap_plugin* plugin) {
  return OnPlugin("clap_plugin_latency.get", plugin, 0u, [](Plugin& p) {
    const int32_t samples = p.GetInstance().GetProcessor().GetLatencySamples();
    return samples > 0 ? uint32_t(samples) : 0u;
  });
}

uint32_t Tail(const clap_plugin* plugin) {
  return OnPlugin("clap_plugin_tail.get", plugin, 0u, [](Plugin& p) {
    const int32_t samples = p.GetInstance().GetProcessor().GetTailSamples();
    // A negative count would turn into a huge unsigned one, so it is answered as 0; INT32_MAX
    // passes through, which CLAP reads as an endless tail.
    return samples > 0 ? uint32_t(samples) : 0u;
  });
}

bool HardRealtime(const clap_plugin*) {
  return false;
}

// Offline rendering sounds the same and costs the same, so either mode is taken as it is.
bool SetRenderMode(const clap_plugin* plugin, int32_t mode) {
  return OnPlugin("clap_plugin_render.set", plugin, false, [&](Plugin&) {
    return mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE;
  });
}

}  // namespace

const clap_plugin_audio_ports kAudioPorts = {PortCount, PortInfo};
const clap_plugin_latency kLatency = {Latency};
const clap_plugin_tail kTail = {Tail};
const clap_plugin_render kRender = {HardRealtime, SetRenderMode};

}  // namespace clap::wrapper
