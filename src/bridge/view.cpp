#include "bridge/component_object.h"

namespace bridge {

// The instance serves no editor view yet.
vst3::IPlugView* createPlugView(vst3::IEditController*, uint64_t) { return nullptr; }

}  // namespace bridge
