// The plug-in's extension tables, each defined in the file of its area, and the lookup that
// get_extension answers with.
#pragma once

#include "formats/clap/abi.h"

namespace clap::wrapper {

class Plugin;

extern const clap_plugin_audio_ports kAudioPorts;
extern const clap_plugin_latency kLatency;
extern const clap_plugin_tail kTail;
extern const clap_plugin_render kRender;
extern const clap_plugin_params kParams;
extern const clap_plugin_state kState;
extern const clap_plugin_gui kGui;
extern const clap_plugin_timer_support kTimerSupport;
extern const clap_plugin_posix_fd_support kFdSupport;
extern const clap_plugin_preset_load kPresetLoad;

// The table for `id`, or null for an extension this plug-in does not offer.
const void* Extension(Plugin& plugin, const char* id);

}  // namespace clap::wrapper
