// An amp-head editor without a host: parameter access over the processor's own registry that
// records the gestures, and a window that grants everything.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "panel/panelkit/panel.h"
#include "tarnel/processor.h"
#include "ui/editorkit/content.h"

namespace editortest {

// One recorded gesture. Equality covers all three fields, so a test can compare a whole click with
// {'b', 4, 0}, {'p', 4, 1}, {'e', 4, 0}; begin and end carry the value 0.
struct Edit {
  char kind;  // 'b' begin, 'p' perform, 'e' end
  uint32_t id;
  double value;
  bool operator==(const Edit&) const = default;
};

class RegistryParams final : public ui::editorkit::Params {
 public:
  explicit RegistryParams(tarnel::AmpProcessor& p) : p_(p) {}

  std::optional<double> Normalized(uint32_t id) const override {
    auto param = p_.GetParameters()->Get(id);
    if (!param) return std::nullopt;
    return param->GetNormalized();
  }
  heddle::Error BeginEdit(uint32_t id) override {
    edits.push_back({'b', id, 0});
    return {};
  }
  heddle::Error PerformEdit(uint32_t id, double value) override {
    edits.push_back({'p', id, value});
    // Writes the registry too, so the next Normalized() returns the new value. The id must be
    // registered, as the lookup is not checked here.
    p_.GetParameters()->Get(id)->SetNormalized(value);
    return {};
  }
  heddle::Error EndEdit(uint32_t id) override {
    edits.push_back({'e', id, 0});
    return {};
  }

  // In call order, growing until a test clears it.
  std::vector<Edit> edits;

 private:
  // Not owned: the processor must outlive this object.
  tarnel::AmpProcessor& p_;
};

class GrantingWindow final : public panel::panelkit::Window {
 public:
  bool Capture() override { return true; }
  void CloseList() override {}
  void Focus() override {}
  void Invalidate() override { ++invalidated; }
  void InvalidateList() override {}
  // The one request refused: no list opens.
  bool OpenList(double, double, double, double) override { return false; }
  void ReleaseCapture() override {}
  void RequestClipboardText() override {}
  void SetClipboardText(std::string_view) override {}

  int invalidated = 0;
};

// Moves and releases also carry the left button and a click count of 1.
inline ui::native::Event Pointer(ui::native::EventKind kind, double x, double y) {
  ui::native::Event e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = ui::native::kButtonLeft;
  e.clicks = 1;
  return e;
}

}  // namespace editortest
