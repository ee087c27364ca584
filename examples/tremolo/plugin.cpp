// The tremolo as hosts know it, in every format.
#include "heddle/plugin/export.h"
#include "tremolo.h"

namespace {

// Has static storage, so a view of it held in kTremolo stays valid for the whole run.
constexpr std::string_view kFeatures[] = {"audio-effect", "tremolo", "stereo"};

// Designated initializers must follow the order in which the members are declared; a field moved
// out of order doesn't compile.
constexpr heddle::Description kTremolo = {
    .name = "Tremolo",
    .vendor = "Quellmark",
    .url = "https://quellmark.audio",
    .email = "",
    .version = HEDDLE_PLUGIN_VERSION,
    .summary = "A stereo tremolo that can follow the host's tempo.",
    .id = "audio.quellmark.tremolo",
    .vst3 = {.subcategories = "Fx|Modulation"},
    .lv2 = {.uri = "https://quellmark.audio/plugins/tremolo",
            .ui_uri = "https://quellmark.audio/plugins/tremolo#ui",
            .plugin_class = "ModulatorPlugin"},
    .clap = {.features = kFeatures},
};

}  // namespace

HEDDLE_EXPORT_PLUGIN(kTremolo, tremolo::Tremolo)
