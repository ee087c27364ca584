// Tarnel as hosts know it, in every format.
#include "heddle/plugin/export.h"
#include "tarnel/processor.h"

namespace tarnel {
namespace {

constexpr std::string_view kFeatures[] = {"audio-effect", "distortion", "stereo", "mono"};

constexpr heddle::Description kTarnel = {
    .name = "Tarnel",
    .vendor = "Quellmark",
    .url = "https://quellmark.audio",
    .email = "",
    .version = HEDDLE_PLUGIN_VERSION,
    .summary =
        "A guitar pre-amplifier and speaker cabinet: drive, bias, a resonant input "
        "high-pass, soft or hard clipping and seven cabinet models.",
    .id = "audio.quellmark.tarnel",
    .vst3 = {.subcategories = "Fx|Distortion"},
    .lv2 = {.uri = "https://quellmark.audio/plugins/tarnel",
            .ui_uri = "https://quellmark.audio/plugins/tarnel#ui",
            .plugin_class = "DistortionPlugin"},
    .clap = {.features = kFeatures},
};

}  // namespace
}  // namespace tarnel

HEDDLE_EXPORT_PLUGIN(tarnel::kTarnel, tarnel::AmpProcessor)
