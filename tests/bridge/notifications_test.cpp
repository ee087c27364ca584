/*
 * Checks how a plug-in's notifications travel to the host's component handler. The tests call the
 * notify functions on the wrapper behind an Instance, while the handler is set or removed through
 * the controller's table, and compare what the handler recorded. They also check that its
 * references balance once it is removed.
 */
#include "heddle/plugin/notifications.h"

#include <gtest/gtest.h>

#include "bridge/component_object.h"
#include "bridge/harness.h"
#include "heddle/plugin/component.h"
#include "hostkit/component_handler.h"

namespace bridgetest {
namespace {

using hostkit::HandlerCall;

// The result of the lookup is dereferenced unchecked, so inst must still be alive; the reference
// should not be kept longer than the instance.
heddle::componentWrapper& WrapperOf(const Instance& inst) {
  return *heddle::GetComponent(reinterpret_cast<bridge::ComponentObject*>(inst.component)->handle);
}

TEST(Notifications, WithoutAHandlerNothingIsSent) {
  Instance inst;
  heddle::componentWrapper& w = WrapperOf(inst);
  // These four calls give no result to check; with no handler they only have to return.
  // MarkEditorDirty is the one that reports the absence.
  heddle::NotifyParamBeginEdit(w, 1);
  heddle::NotifyParamPerformEdit(w, 1, 0.5);
  heddle::NotifyParamEndEdit(w, 1);
  heddle::NotifyLatencyChanged(w);
  EXPECT_TRUE(heddle::MarkEditorDirty(w).Is(heddle::ErrorKind::kNotImplemented));
}

TEST(Notifications, EditsLatencyAndDirtyReachTheHandler) {
  // Declared before the instance and therefore destroyed after it, so the plug-in never holds a
  // handler that is already gone.
  hostkit::ComponentHandler handler;
  Instance inst;
  heddle::componentWrapper& w = WrapperOf(inst);
  inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface());
  heddle::NotifyParamBeginEdit(w, 1);
  heddle::NotifyParamPerformEdit(w, 1, 0.25);
  heddle::NotifyParamEndEdit(w, 1);
  heddle::NotifyLatencyChanged(w);
  EXPECT_FALSE(heddle::MarkEditorDirty(w));
  // The whole list is compared, so order counts and an extra call fails too. The edited value 0.25
  // appears only in the perform entry.
  const std::vector<HandlerCall> want = {
      {HandlerCall::kBeginEdit, 1, 0, 0, ""}, {HandlerCall::kPerformEdit, 1, 0.25, 0, ""},
      {HandlerCall::kEndEdit, 1, 0, 0, ""},   {HandlerCall::kRestartComponent, 0, 0, 8, ""},
      {HandlerCall::kSetDirty, 0, 0, 1, ""},
  };
  EXPECT_EQ(handler.Calls(), want);

  inst.controller->vtbl->setComponentHandler(inst.controller, nullptr);
  EXPECT_TRUE(handler.Refs().Balanced()) << "a null handler releases the previous one";
  // With the handler removed, this edit must leave the record at its five entries.
  heddle::NotifyParamBeginEdit(w, 1);
  EXPECT_EQ(handler.Calls().size(), want.size());
}

TEST(Notifications, HandlerWithoutTheSecondInterfaceCannotBeMarkedDirty) {
  hostkit::ComponentHandler handler(false);
  Instance inst;
  inst.controller->vtbl->setComponentHandler(inst.controller, handler.Iface());
  EXPECT_TRUE(heddle::MarkEditorDirty(WrapperOf(inst)).Is(heddle::ErrorKind::kNotImplemented));
  inst.controller->vtbl->setComponentHandler(inst.controller, nullptr);
  EXPECT_TRUE(handler.Refs().Balanced());
}

}  // namespace
}  // namespace bridgetest
