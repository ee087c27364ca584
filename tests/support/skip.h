// A test that cannot run because a tool or server it needs is missing: skipped, but failed under
// CI=true, where everything a test needs is installed.
//
//   if (!server.Running()) TARNEL_SKIP_MISSING() << "no X server";
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool OnCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace testsupport

#define TARNEL_SKIP_MISSING()                                                                   \
  return ::testing::internal::AssertHelper(                                                     \
             testsupport::OnCi() ? ::testing::TestPartResult::kFatalFailure                     \
                                 : ::testing::TestPartResult::kSkip,                            \
             __FILE__, __LINE__,                                                                \
             testsupport::OnCi() ? "CI=true, where nothing a test needs may be missing" : "") = \
             ::testing::Message()
