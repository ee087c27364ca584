// The params extension: the host parameters' infos, values and texts, and flush.
#include <cmath>
#include <cstring>
#include <string>

#include "formats/clap/extensions.h"
#include "formats/clap/plugin.h"

namespace clap::wrapper {

namespace {

// A main-thread parameter call; first the host hears of programs applied since the last one,
// also by the audio thread.
Plugin& ParamsCall(Plugin& p, const char* call) {
  p.GetHost().CheckMainThread(call);
  p.GetInstance().ReportAppliedPrograms();
  return p;
}

uint32_t Count(const clap_plugin* plugin) {
  return OnPlugin("clap_plugin_params.count", plugin, 0u, [](Plugin& p) {
    return uint32_t(ParamsCall(p, "clap_plugin_params.count").Params().Count());
  });
}

bool GetInfo(const clap_plugin* plugin, uint32_t index, clap_param_info* info) {
  return OnPlugin("clap_plugin_params.get_info", plugin, false, [&](Plugin& p) {
    const heddle::param::Parameter* param =
        ParamsCall(p, "clap_plugin_params.get_info").Params().At(index);
    // At gives null for an index past the end. The thread check and the program report have
    // already happened by now, even when the call is refused.
    if (!param || !info) return false;
    HostParams::FillInfo(*param, *info);
    return true;
  });
}

bool GetValue(const clap_plugin* plugin, clap_id id, double* value) {
  return OnPlugin("clap_plugin_params.get_value", plugin, false, [&](Plugin& p) {
    const heddle::param::Parameter* param =
        ParamsCall(p, "clap_plugin_params.get_value").Params().Find(id);
    // An unknown ID and a null output are both refused before anything is written.
    if (!param || !value) return false;
    *value = HostParams::HostValue(*param, param->GetNormalized());
    return true;
  });
}

bool ValueToText(const clap_plugin* plugin, clap_id id, double value, char* out,
                 uint32_t capacity) {
  return OnPlugin("clap_plugin_params.value_to_text", plugin, false, [&](Plugin& p) {
    const heddle::param::Parameter* param =
        ParamsCall(p, "clap_plugin_params.value_to_text").Params().Find(id);
    // The finite check comes first, so no NaN or infinity from the host reaches Normalize. The
    // value arrives in plain units, while FormatValue takes a normalized one.
    if (!param || !out || capacity == 0 || !std::isfinite(value)) return false;
    const std::string text = param->FormatValue(param->Normalize(value));
    // A text that does not fit is refused, not cut, and the buffer stays untouched: 7 characters
    // need a capacity of 8 for the terminator.
    if (text.size() >= capacity) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
  });
}

bool TextToValue(const clap_plugin* plugin, clap_id id, const char* text, double* value) {
  return OnPlugin("clap_plugin_params.text_to_value", plugin, false, [&](Plugin& p) {
    const heddle::param::Parameter* param =
        ParamsCall(p, "clap_plugin_params.text_to_value").Params().Find(id);
    if (!param || !text || !value) return false;
    const heddle::Result<double> parsed = param->ParseValue(text);
    // ParseValue's result is used as a normalized value, so it goes through HostValue like the one
    // in GetValue; a labelled parameter's text thus gives the same step number that GetValue
    // reports.
    if (!parsed || !std::isfinite(*parsed)) return false;
    *value = HostParams::HostValue(*param, *parsed);
    return true;
  });
}

// ParamsCall is left out because CLAP lets the host flush on the audio thread while the plug-in is
// active, where a main-thread warning would be wrong.
void Flush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out) {
  OnPlugin("clap_plugin_params.flush", plugin, [&](Plugin& p) { p.Flush(in, out); });
}

}  // namespace

// Filled by position in the order of the CLAP struct.
const clap_plugin_params kParams = {Count, GetInfo, GetValue, ValueToText, TextToValue, Flush};

}  // namespace clap::wrapper
