// The description of the plug-ins the wrappers' own tests build: every common field filled, the
// formats' own fields left for each test to set.
#pragma once

#include "heddle/plugin/description.h"

namespace testsupport {

constexpr heddle::Description kTestDescription = {
    .name = "Test",
    .vendor = "Test Vendor",
    .url = "https://test.invalid",
    .email = "",
    .version = "1",
    .summary = "A plug-in for the wrapper's tests",
    .id = "test.plugin",
    .vst3 = {},
    .lv2 = {},
    .clap = {},
};

}  // namespace testsupport
