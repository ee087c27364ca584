/*
 * Exercises the host's side of the plug-in interfaces: a handler that records edits and requests,
 * and a context that gives the host's name. Calls go through the vtables, as a plug-in would make
 * them. Both handler interfaces feed one list of calls and one reference count, and a handler told
 * to misbehave also runs a callback and changes its answer.
 */
#include "hostkit/component_handler.h"

#include <gtest/gtest.h>

#include "heddle/core/utf.h"
#include "hostkit/host_context.h"

namespace hostkit {
namespace {

// Fields a call doesn't use stay zero or empty. The comparison covers them, so a stray value in a
// record fails the test.
HandlerCall Call(HandlerCall::Kind kind, vst3::ParamID id = 0, double value = 0, int32_t flags = 0,
                 std::string name = "") {
  return {kind, id, value, flags, std::move(name)};
}

TEST(ComponentHandler, RecordsEveryCallInOrder) {
  ComponentHandler h;
  vst3::IComponentHandler* i = h.Iface();
  // A second interface on the same object; its calls must land in the list between those of the
  // first, in the order made.
  vst3::IComponentHandler2* i2 = h.Iface2();
  EXPECT_EQ(i->vtbl->beginEdit(i, 3), vst3::kResultOk);
  EXPECT_EQ(i->vtbl->performEdit(i, 3, 0.25), vst3::kResultOk);
  EXPECT_EQ(i->vtbl->endEdit(i, 3), vst3::kResultOk);
  EXPECT_EQ(i->vtbl->restartComponent(i, vst3::kLatencyChanged), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->setDirty(i2, 1), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->requestOpenEditor(i2, "editor"), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->startGroupEdit(i2), vst3::kResultOk);
  EXPECT_EQ(i2->vtbl->finishGroupEdit(i2), vst3::kResultOk);
  const std::vector<HandlerCall> expected = {
      Call(HandlerCall::kBeginEdit, 3),
      Call(HandlerCall::kPerformEdit, 3, 0.25),
      Call(HandlerCall::kEndEdit, 3),
      Call(HandlerCall::kRestartComponent, 0, 0, vst3::kLatencyChanged),
      Call(HandlerCall::kSetDirty, 0, 0, 1),
      Call(HandlerCall::kRequestOpenEditor, 0, 0, 0, "editor"),
      Call(HandlerCall::kStartGroupEdit),
      Call(HandlerCall::kFinishGroupEdit),
  };
  EXPECT_EQ(h.Calls(), expected);
  h.ClearCalls();
  EXPECT_TRUE(h.Calls().empty());
}

TEST(ComponentHandler, BothInterfacesShareOneObjectAndOneCount) {
  ComponentHandler h;
  vst3::IComponentHandler* i = h.Iface();
  void* obj = nullptr;
  ASSERT_EQ(i->vtbl->queryInterface(i, vst3::IComponentHandler2_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, h.Iface2());
  auto* i2 = static_cast<vst3::IComponentHandler2*>(obj);
  ASSERT_EQ(i2->vtbl->queryInterface(i2, vst3::IComponentHandler_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, i);
  // Asking for FUnknown gives the first interface even when asked through the second. COM identity
  // rests on this: two pointers are one object if their FUnknown pointers are equal.
  ASSERT_EQ(i2->vtbl->queryInterface(i2, vst3::FUnknown_iid.bytes, &obj), vst3::kResultOk);
  EXPECT_EQ(obj, i);
  // One from the start and one for each of the three queries. The releases below go through both
  // interfaces and bring the count back to 1, which is what balanced means here.
  EXPECT_EQ(h.Refs().count(), 4u);
  EXPECT_EQ(i2->vtbl->release(i2), 3u);
  EXPECT_EQ(i->vtbl->release(i), 2u);
  EXPECT_EQ(i->vtbl->release(i), 1u);
  EXPECT_TRUE(h.Refs().Balanced());
}

// The callback sees each call already recorded, may re-enter the handler, and the call
// answers what the hostile host was told to answer.
TEST(ComponentHandler, MisbehavingHostRecordsThenCallsBackThenAnswersItsAnswer) {
  ComponentHandler h;
  vst3::IComponentHandler* i = h.Iface();
  std::vector<std::pair<HandlerCall::Kind, size_t>> seen;
  h.Misbehave(vst3::kResultFalse, [&](const HandlerCall& call) {
    seen.emplace_back(call.kind, h.Calls().size());
    // Only performEdit calls back in. The nested endEdit runs this callback again with kEndEdit,
    // which makes no further call, so the recursion ends there.
    if (call.kind == HandlerCall::kPerformEdit) i->vtbl->endEdit(i, call.id);
  });
  EXPECT_EQ(i->vtbl->beginEdit(i, 2), vst3::kResultFalse);
  EXPECT_EQ(i->vtbl->performEdit(i, 2, 0.5), vst3::kResultFalse);
  const std::vector<HandlerCall> expected = {
      Call(HandlerCall::kBeginEdit, 2),
      Call(HandlerCall::kPerformEdit, 2, 0.5),
      Call(HandlerCall::kEndEdit, 2),
  };
  EXPECT_EQ(h.Calls(), expected);
  // The second number is the length of the list when the callback ran. 1, 2, 3 shows that the
  // record is made first, for the nested call too.
  const std::vector<std::pair<HandlerCall::Kind, size_t>> order = {
      {HandlerCall::kBeginEdit, 1}, {HandlerCall::kPerformEdit, 2}, {HandlerCall::kEndEdit, 3}};
  EXPECT_EQ(seen, order);
}

TEST(HostContext, TellsItsNameAndCreatesNothing) {
  HostContext c;
  vst3::IHostApplication* app = c.Iface();
  vst3::String128 name;
  // Filled with a visible unit, so that the zero at index 11, after the eleven letters of the
  // name, must have been written by getName.
  for (auto& unit : name) unit = u'#';
  ASSERT_EQ(app->vtbl->getName(app, name), vst3::kResultOk);
  EXPECT_EQ(heddle::utf::TakeUtf16(name), "tarnel-host");
  EXPECT_EQ(name[11], 0);
  EXPECT_EQ(app->vtbl->getName(app, nullptr), vst3::kInvalidArgument);
  // Starts as a non-null pointer to show that a refused request clears it.
  void* obj = app;
  EXPECT_EQ(app->vtbl->createInstance(app, nullptr, nullptr, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_TRUE(c.Refs().Balanced());
}

}  // namespace
}  // namespace hostkit
