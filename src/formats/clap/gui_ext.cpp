// The gui extension and the timer and fd callbacks that drive the editor. Every function is
// served, floating ones included, since Carla ignores a table with any of them null.
#include "formats/clap/extensions.h"
#include "formats/clap/plugin.h"

namespace clap::wrapper {

namespace {

// Hands the instance's Gui to the body on top of OnPlugin, so a record that is not ours or not yet
// initialized gets fault_value and the body never runs. R comes from fault_value alone, so its
// type must be the one the host function returns, or a placeholder where that returns nothing.
template <typename R, typename F>
R OnGui(const char* entry_point, const clap_plugin* plugin, R fault_value, F&& body) {
  return OnPlugin(entry_point, plugin, fault_value, [&](Plugin& p) {
    // This only warns. A call from another thread still goes through to the editor.
    p.GetHost().CheckMainThread(entry_point);
    return body(p.Editor());
  });
}

// Supports is static, so the answer does not depend on an editor being open; the record must still
// be initialized, or the answer is false.
bool IsApiSupported(const clap_plugin* plugin, const char* api, bool floating) {
  return OnGui("clap_plugin_gui.is_api_supported", plugin, false,
               [&](Gui&) { return Gui::Supports(api, floating); });
}

bool GetPreferredApi(const clap_plugin* plugin, const char** api, bool* floating) {
  return OnGui("clap_plugin_gui.get_preferred_api", plugin, false, [&](Gui&) {
    // Both outputs are checked before either is written, so a refusal leaves the host's variables
    // as they were.
    if (!api || !floating) return false;
    *api = CLAP_WINDOW_API_X11;
    *floating = false;
    return true;
  });
}

bool Create(const clap_plugin* plugin, const char* api, bool floating) {
  return OnGui("clap_plugin_gui.create", plugin, false,
               [&](Gui& g) { return g.Create(api, floating); });
}

void Destroy(const clap_plugin* plugin) {
  // OnGui has no form without a result, so the 0 here and in the two callbacks below only gives R
  // a type and is dropped.
  OnGui("clap_plugin_gui.destroy", plugin, 0, [](Gui& g) {
    g.Destroy();
    return 0;
  });
}

bool SetScale(const clap_plugin* plugin, double scale) {
  return OnGui("clap_plugin_gui.set_scale", plugin, false,
               [&](Gui& g) { return g.SetScale(scale); });
}

bool GetSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
  return OnGui("clap_plugin_gui.get_size", plugin, false,
               [&](Gui& g) { return g.GetSize(width, height); });
}

// False before create as well, since Gui::CanResize first asks whether there is a view.
bool CanResize(const clap_plugin* plugin) {
  return OnGui("clap_plugin_gui.can_resize", plugin, false, [](Gui& g) { return g.CanResize(); });
}

bool GetResizeHints(const clap_plugin* plugin, clap_gui_resize_hints* hints) {
  return OnGui("clap_plugin_gui.get_resize_hints", plugin, false,
               [&](Gui& g) { return g.GetResizeHints(hints); });
}

bool AdjustSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
  return OnGui("clap_plugin_gui.adjust_size", plugin, false,
               [&](Gui& g) { return g.AdjustSize(width, height); });
}

bool SetSize(const clap_plugin* plugin, uint32_t width, uint32_t height) {
  return OnGui("clap_plugin_gui.set_size", plugin, false,
               [&](Gui& g) { return g.SetSize(width, height); });
}

bool SetParent(const clap_plugin* plugin, const clap_window* window) {
  return OnGui("clap_plugin_gui.set_parent", plugin, false,
               [&](Gui& g) { return g.SetParent(window); });
}

// The editor only embeds, so the floating window's two functions refuse.
bool SetTransient(const clap_plugin*, const clap_window*) {
  return false;
}
void SuggestTitle(const clap_plugin*, const char*) {}

// The child window is mapped from set_parent on and goes with destroy.
bool Show(const clap_plugin* plugin) {
  // Nothing changes here; the answer is whether create has made an editor, so a show before create
  // is false.
  return OnGui("clap_plugin_gui.show", plugin, false, [](Gui& g) { return g.Created(); });
}
bool Hide(const clap_plugin* plugin) {
  return OnGui("clap_plugin_gui.hide", plugin, false, [](Gui& g) { return g.Created(); });
}

// One callback serves all of the instance's timers; the ID picks the tick function from the map
// the Gui keeps.
void OnTimer(const clap_plugin* plugin, clap_id id) {
  OnGui("clap_plugin_timer_support.on_timer", plugin, 0, [&](Gui& g) {
    g.OnTimer(id);
    return 0;
  });
}

// The event flags are dropped, so the Gui learns which descriptor woke but not why.
void OnFd(const clap_plugin* plugin, int fd, uint32_t) {
  OnGui("clap_plugin_posix_fd_support.on_fd", plugin, 0, [&](Gui& g) {
    g.OnFd(fd);
    return 0;
  });
}

}  // namespace

// Filled by position, so the order must be that of the CLAP struct. GetSize and AdjustSize share a
// signature, as do Show and Hide, and a swap within either pair would still compile.
const clap_plugin_gui kGui = {
    IsApiSupported, GetPreferredApi, Create,         Destroy,    SetScale,
    GetSize,        CanResize,       GetResizeHints, AdjustSize, SetSize,
    SetParent,      SetTransient,    SuggestTitle,   Show,       Hide,
};
const clap_plugin_timer_support kTimerSupport = {OnTimer};
const clap_plugin_posix_fd_support kFdSupport = {OnFd};

}  // namespace clap::wrapper
