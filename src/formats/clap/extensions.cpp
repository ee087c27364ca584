/*
 * Answers a host's extension query by comparing the id with the known names and returning a static
 * table. Some tables depend on what the plug-in has.
 */
#include "formats/clap/extensions.h"

#include <cstring>

#include "formats/clap/gui.h"
#include "formats/clap/plugin.h"

namespace clap::wrapper {

const void* Extension(Plugin& plugin, const char* id) {
  if (!id) return nullptr;
  const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
  if (is(CLAP_EXT_AUDIO_PORTS)) return &kAudioPorts;
  if (is(CLAP_EXT_PARAMS)) return &kParams;
  if (is(CLAP_EXT_STATE)) return &kState;
  if (is(CLAP_EXT_LATENCY)) return &kLatency;
  if (is(CLAP_EXT_TAIL)) return &kTail;
  if (is(CLAP_EXT_RENDER)) return &kRender;
  const bool editor = Gui::Supports(CLAP_WINDOW_API_X11, false);
  if (editor && is(CLAP_EXT_GUI)) return &kGui;
  if (editor && is(CLAP_EXT_TIMER_SUPPORT)) return &kTimerSupport;
  if (editor && is(CLAP_EXT_POSIX_FD_SUPPORT)) return &kFdSupport;
  // Both ids, current and compatible, lead to one table, and an instance without programs gets
  // null for either.
  if (plugin.GetInstance().Programs() &&
      (is(CLAP_EXT_PRESET_LOAD) || is(CLAP_EXT_PRESET_LOAD_COMPAT)))
    return &kPresetLoad;
  return nullptr;
}

}  // namespace clap::wrapper
