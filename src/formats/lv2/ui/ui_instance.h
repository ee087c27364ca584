// One LV2 editor: a processor whose parameters the editor shows, the parameter access over
// ports, the timers the host's idle calls drive, and the editor's view embedded in the host's
// parent window.
#pragma once

#include <lv2/ui/ui.h>

#include <memory>

#include "formats/lv2/host_features.h"
#include "formats/lv2/ui/idle_timers.h"
#include "formats/lv2/ui/port_parameters.h"
#include "formats/lv2/ui/ui_class.h"

namespace lv2::wrapper {

class UiInstance {
 public:
  // Null, after a line on the host's log, without a parent window or when the editor does not
  // open in it. widget receives the editor's own window.
  static std::unique_ptr<UiInstance> Create(const UiClass& cls, LV2UI_Write_Function write,
                                            LV2UI_Controller controller, LV2UI_Widget* widget,
                                            const LV2_Feature* const* features);
  ~UiInstance();
  UiInstance(const UiInstance&) = delete;
  UiInstance& operator=(const UiInstance&) = delete;

  // Float values of control ports; other formats are ignored.
  void PortEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
  // 1 once the editor's window is gone, which stops its timers; else 0.
  int Idle();

 private:
  UiInstance(HostFeatures host, std::unique_ptr<heddle::Processor> processor,
             std::shared_ptr<PortParameters> parameters);

  HostFeatures host_;
  std::unique_ptr<heddle::Processor> processor_;  // never initialized: only its parameters
  std::shared_ptr<PortParameters> parameters_;
  IdleTimers timers_;
  std::unique_ptr<heddle::editor::EditorView> view_;  // goes before the timers and the processor
};

}  // namespace lv2::wrapper
