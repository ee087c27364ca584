// Not built: the description test compiles it to see the build refuse a missing vendor.
#include "heddle/plugin/description.h"

constexpr heddle::Description kNoVendor = {
    .name = "Gain",
    .url = "https://vendor.invalid",
    .version = "1.0.0",
    .summary = "A gain",
    .id = "invalid.vendor.gain",
};
static_assert(heddle::HasCommonFields(kNoVendor));
