/*
 * Builds one editor in the host's window and carries the host's calls to it. Create makes a
 * processor for its parameters, wraps them in PortParameters, and gives the editor a context with
 * that access, the resize function and the timer starter. Afterwards PortEvent feeds host values
 * into the parameters, and Idle runs the timers.
 */
#include "formats/lv2/ui/ui_instance.h"

#include <cstring>
#include <new>

#include "heddle/param/registry.h"

namespace lv2::wrapper {

namespace {

heddle::editor::ResizeFunc HostResize(const LV2UI_Resize* resize) {
  // A host without the feature yields an empty function rather than one that fails.
  if (!resize || !resize->ui_resize) return nullptr;
  return [resize](heddle::editor::EditorSize size) {
    if (resize->ui_resize(resize->handle, size.width, size.height) == 0) return heddle::Error();
    return heddle::Error::Message("lv2: the host refused the editor's size");
  };
}

}  // namespace

UiInstance::UiInstance(HostFeatures host, std::unique_ptr<heddle::Processor> processor,
                       std::shared_ptr<PortParameters> parameters)
    : host_(host), processor_(std::move(processor)), parameters_(std::move(parameters)) {}

UiInstance::~UiInstance() {
  // Create can fail before there is a view, hence the test.
  if (view_) view_->Remove();
}

std::unique_ptr<UiInstance> UiInstance::Create(const UiClass& cls, LV2UI_Write_Function write,
                                               LV2UI_Controller controller, LV2UI_Widget* widget,
                                               const LV2_Feature* const* features) {
  const HostFeatures host(features);
  const void* parent = FindFeature(features, LV2_UI__parent);
  if (!parent) {
    host.LogError("instantiate editor: the host gives no parent window");
    return nullptr;
  }
  std::unique_ptr<heddle::Processor> processor = cls.plugin->create();
  heddle::param::Registry* registry = processor ? processor->GetParameters() : nullptr;
  if (!registry || !cls.editor) {
    host.LogError("instantiate editor: the plug-in has no editor");
    return nullptr;
  }
  const auto* touch = static_cast<const LV2UI_Touch*>(FindFeature(features, LV2_UI__touch));
  auto parameters = std::make_shared<PortParameters>(*registry, write, controller, touch);
  // The constructor is private, so std::make_unique cannot be used; parameters is copied because
  // the context shares it.
  std::unique_ptr<UiInstance> ui(new (std::nothrow)
                                     UiInstance(host, std::move(processor), parameters));
  if (!ui) return nullptr;
  const auto* resize = static_cast<const LV2UI_Resize*>(FindFeature(features, LV2_UI__resize));
  // The starter comes from the instance's own timers, so the instance has to exist before the
  // view.
  const heddle::editor::EditorContext context(parameters, HostResize(resize), ui->timers_.Starter(),
                                              nullptr);
  ui->view_ = cls.editor(context, *registry);
  if (!ui->view_) {
    host.LogError("instantiate editor: the editor cannot be built");
    return nullptr;
  }
  const auto parent_window = reinterpret_cast<uintptr_t>(parent);
  if (heddle::Error err = ui->view_->Attach(heddle::editor::EditorPlatform::kX11, parent_window)) {
    host.LogError("instantiate editor: " + err.Text());
    // Dropped here so that the destructor does not call Remove on a view that failed to attach.
    ui->view_.reset();
    return nullptr;
  }
  const heddle::editor::EditorSize size = ui->view_->InitialSize();
  // The answer is not checked: a host that refuses the size still gets the editor.
  if (resize && resize->ui_resize) resize->ui_resize(resize->handle, size.width, size.height);
  if (widget) *widget = reinterpret_cast<LV2UI_Widget>(ui->view_->NativeWindow());
  return ui;
}

void UiInstance::PortEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  if (format != 0 || size != sizeof(float) || !buffer) return;
  float value;
  // Copied bytewise, as the untyped buffer promises no float alignment.
  std::memcpy(&value, buffer, sizeof value);
  parameters_->SetPort(port, value);
}

int UiInstance::Idle() {
  timers_.Run();
  return timers_.Empty() ? 1 : 0;
}

}  // namespace lv2::wrapper
