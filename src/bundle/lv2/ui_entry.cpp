// The LV2 edition's editor library: its one export serves the amp head, which learns from
// port events alone.
#include <lv2/ui/ui.h>

#include <string>

#include "bundle/lv2/amp_head_model.h"
#include "formats/lv2/ui/ui_class.h"
#include "tarnel/identity.h"

namespace {

std::unique_ptr<lv2::wrapper::EditorModel> MakeModel() {
  return std::make_unique<tarnel::lv2edition::AmpHeadModel>();
}

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  static const std::string kUri(tarnel::kIdentity.ui_uri);
  static const lv2::wrapper::UiClass kAmpHead = lv2::wrapper::DescribeUi(kUri.c_str(), MakeModel);
  return index == 0 ? &kAmpHead.descriptor : nullptr;
}
