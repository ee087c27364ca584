#include "heddle/plugin/notifications.h"

#include <gtest/gtest.h>

#include "bridge/component_object.h"
#include "bridge/harness.h"
#include "heddle/plugin/component.h"
#include "hostkit/component_handler.h"

namespace bridgetest {
namespace {

using hostkit::HandlerCall;

heddle::componentWrapper& wrapperOf(const Instance& inst) {
  return *heddle::getComponent(reinterpret_cast<bridge::ComponentObject*>(inst.component)->handle);
}

TEST(Notifications, WithoutAHandlerNothingIsSent) {
  Instance inst;
  heddle::componentWrapper& w = wrapperOf(inst);
  heddle::notifyParamBeginEdit(w, 1);
  heddle::notifyParamPerformEdit(w, 1, 0.5);
  heddle::notifyParamEndEdit(w, 1);
  heddle::notifyLatencyChanged(w);
  EXPECT_TRUE(heddle::markEditorDirty(w).is(heddle::ErrorKind::NotImplemented));
}

TEST(Notifications, EditsLatencyAndDirtyReachTheHandler) {
  hostkit::ComponentHandler handler;
  Instance inst;
  heddle::componentWrapper& w = wrapperOf(inst);
  inst.controller->vtbl->setComponentHandler(inst.controller, handler.iface());
  heddle::notifyParamBeginEdit(w, 1);
  heddle::notifyParamPerformEdit(w, 1, 0.25);
  heddle::notifyParamEndEdit(w, 1);
  heddle::notifyLatencyChanged(w);
  EXPECT_FALSE(heddle::markEditorDirty(w));
  const std::vector<HandlerCall> want = {
      {HandlerCall::BeginEdit, 1, 0, 0, ""}, {HandlerCall::PerformEdit, 1, 0.25, 0, ""},
      {HandlerCall::EndEdit, 1, 0, 0, ""},   {HandlerCall::RestartComponent, 0, 0, 8, ""},
      {HandlerCall::SetDirty, 0, 0, 1, ""},
  };
  EXPECT_EQ(handler.calls(), want);

  inst.controller->vtbl->setComponentHandler(inst.controller, nullptr);
  EXPECT_TRUE(handler.refs().balanced()) << "a null handler releases the previous one";
  heddle::notifyParamBeginEdit(w, 1);
  EXPECT_EQ(handler.calls().size(), want.size());
}

TEST(Notifications, HandlerWithoutTheSecondInterfaceCannotBeMarkedDirty) {
  hostkit::ComponentHandler handler(false);
  Instance inst;
  inst.controller->vtbl->setComponentHandler(inst.controller, handler.iface());
  EXPECT_TRUE(heddle::markEditorDirty(wrapperOf(inst)).is(heddle::ErrorKind::NotImplemented));
  inst.controller->vtbl->setComponentHandler(inst.controller, nullptr);
  EXPECT_TRUE(handler.refs().balanced());
}

}  // namespace
}  // namespace bridgetest
