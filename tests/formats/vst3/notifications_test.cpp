// The instance's notifier over the host's component handler.
#include <gtest/gtest.h>

#include "formats/vst3/component.h"
#include "formats/vst3/harness.h"
#include "hostkit/component_handler.h"

namespace vst3test {
namespace {

using hostkit::HandlerCall;

// Walks from the raw component pointer to the wrapper that owns it and on to its notifier. The
// result is a reference, so use it only while inst is alive.
heddle::HostNotifier& HostOf(const Instance<>& inst) {
  return vst3::wrapper::Owner(inst.component).GetInstance().Host();
}

TEST(Notifications, WithoutAHandlerNothingIsSent) {
  Instance inst;
  heddle::HostNotifier& host = HostOf(inst);
  host.BeginEdit(1);
  host.PerformEdit(1, 0.5);
  host.EndEdit(1);
  host.LatencyChanged();
  // The four calls above have no result to check, so they pass by returning normally; the dirty
  // request reports that nobody took it.
  EXPECT_TRUE(host.MarkDirty().Is(heddle::ErrorKind::kNotImplemented));
}

TEST(Notifications, EditsLatencyAndDirtyReachTheHandler) {
  hostkit::ComponentHandler handler;
  Instance inst;
  heddle::HostNotifier& host = HostOf(inst);
  inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface());
  host.BeginEdit(1);
  host.PerformEdit(1, 0.25);
  host.EndEdit(1);
  host.LatencyChanged();
  // An Error tests true when it holds an error, so false means success.
  EXPECT_FALSE(host.MarkDirty());
  // After the kind come the parameter ID, the edited value and an integer argument, which is 8 for
  // the restart and 1 for dirty.
  const std::vector<HandlerCall> want = {
      {HandlerCall::kBeginEdit, 1, 0, 0, ""}, {HandlerCall::kPerformEdit, 1, 0.25, 0, ""},
      {HandlerCall::kEndEdit, 1, 0, 0, ""},   {HandlerCall::kRestartComponent, 0, 0, 8, ""},
      {HandlerCall::kSetDirty, 0, 0, 1, ""},
  };
  EXPECT_EQ(handler.Calls(), want);

  inst.controller->vtbl->setComponentHandler(inst.controller, nullptr);
  EXPECT_TRUE(handler.Refs().Balanced()) << "a null handler releases the previous one";
  // The count stays at five, so this edit went nowhere.
  host.BeginEdit(1);
  EXPECT_EQ(handler.Calls().size(), want.size());
}

TEST(Notifications, HandlerWithoutTheSecondInterfaceCannotBeMarkedDirty) {
  hostkit::ComponentHandler handler(false);
  Instance inst;
  inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface());
  EXPECT_TRUE(HostOf(inst).MarkDirty().Is(heddle::ErrorKind::kNotImplemented));
  // Uninstalled first, because the installed handler is still referenced.
  inst.controller->vtbl->setComponentHandler(inst.controller, nullptr);
  EXPECT_TRUE(handler.Refs().Balanced());
}

}  // namespace
}  // namespace vst3test
