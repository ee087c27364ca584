#include "hostkit/component_handler.h"

#include <gtest/gtest.h>

#include "hostkit/host_context.h"
#include "hostkit/utf16.h"

namespace hostkit {
namespace {

HandlerCall call(HandlerCall::Kind kind, vst3::ParamID id = 0, double value = 0, int32_t flags = 0,
                 std::string name = "") {
  return {kind, id, value, flags, std::move(name)};
}

TEST(ComponentHandler, RecordsEveryCallInOrder) {
  ComponentHandler h;
  vst3::IComponentHandler* i = h.iface();
  vst3::IComponentHandler2* i2 = h.iface2();
  EXPECT_EQ(i->vtbl->beginEdit(i, 3), vst3::kResultOk);
  EXPECT_EQ(i->vtbl->performEdit(i, 3, 0.25), vst3::kResultOk);
  EXPECT_EQ(i->vtbl->endEdit(i, 3), vst3::kResultOk);
  EXPECT_EQ(i->vtbl->restartComponent(i, vst3::kLatencyChanged), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->setDirty(i2, 1), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->requestOpenEditor(i2, "editor"), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->startGroupEdit(i2), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->finishGroupEdit(i2), vst3::kResultOk);
  const std::vector<HandlerCall> expected = {
      call(HandlerCall::BeginEdit, 3),      call(HandlerCall::PerformEdit, 3, 0.25),
      call(HandlerCall::EndEdit, 3),        call(HandlerCall::RestartComponent, 0, 0, 8),
      call(HandlerCall::SetDirty, 0, 0, 1), call(HandlerCall::RequestOpenEditor, 0, 0, 0, "editor"),
      call(HandlerCall::StartGroupEdit),    call(HandlerCall::FinishGroupEdit),
  };
  EXPECT_EQ(h.calls(), expected);
  h.clearCalls();
  EXPECT_TRUE(h.calls().empty());
}

TEST(ComponentHandler, BothInterfacesShareOneObjectAndOneCount) {
  ComponentHandler h;
  vst3::IComponentHandler* i = h.iface();
  void* obj = nullptr;
  ASSERT_EQ(i->vtbl->queryInterface(i, vst3::IComponentHandler2_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, h.iface2());
  auto* i2 = static_cast<vst3::IComponentHandler2*>(obj);
  ASSERT_EQ(i2->vtbl->queryInterface(i2, vst3::IComponentHandler_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, i);
  ASSERT_EQ(i2->vtbl->queryInterface(i2, vst3::FUnknown_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, i);
  EXPECT_EQ(h.refs().count(), 4u);
  EXPECT_EQ(i2->vtbl->release(i2), 3u);
  EXPECT_EQ(i->vtbl->release(i), 2u);
  EXPECT_EQ(i->vtbl->release(i), 1u);
  EXPECT_TRUE(h.refs().balanced());
}

TEST(ComponentHandler, CanActLikeAHostWithoutHandler2) {
  ComponentHandler h(false);
  vst3::IComponentHandler* i = h.iface();
  void* obj = i;
  EXPECT_EQ(i->vtbl->queryInterface(i, vst3::IComponentHandler2_iid.bytes, &obj),
            vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_TRUE(h.refs().balanced());
}

TEST(HostContext, AnswersIHostApplicationWithItsName) {
  HostContext c;
  vst3::FUnknown* u = c.unknown();
  void* obj = nullptr;
  ASSERT_EQ(u->vtbl->queryInterface(u, vst3::IHostApplication_iid.bytes, &obj), vst3::kResultOk);
  auto* app = static_cast<vst3::IHostApplication*>(obj);
  vst3::String128 name;
  for (auto& unit : name) unit = u'#';
  ASSERT_EQ(app->vtbl->getName(app, name), vst3::kResultOk);
  EXPECT_EQ(utf8FromUtf16(name, 128), "tarnel-host");
  EXPECT_EQ(name[11], 0);
  EXPECT_EQ(app->vtbl->getName(app, nullptr), vst3::kInvalidArgument);
  obj = app;
  EXPECT_EQ(app->vtbl->createInstance(app, nullptr, nullptr, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(u->vtbl->queryInterface(u, vst3::IComponentHandler_iid.bytes, &obj),
            vst3::kNoInterface);
  app->vtbl->release(app);
  EXPECT_TRUE(c.refs().balanced());
}

}  // namespace
}  // namespace hostkit
