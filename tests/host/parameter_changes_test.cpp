/*
 * Checks the two containers that carry parameter automation into a block: a queue of points for
 * one parameter, and a list with one queue per parameter. Queues are tested in both orders, sorted
 * by sample offset and exactly as added, then at their capacity and with bad indices. The list
 * creates queues on first use, reuses them for a repeated ID and empties them between blocks. Its
 * balance covers its own references and those of its queues.
 */
#include "hostkit/parameter_changes.h"

#include <gtest/gtest.h>

#include "host/helpers.h"

namespace hostkit {
namespace {

TEST(ParamValueQueue, HostOrderSortsByOffsetAndReplacesAtTheSameOffset) {
  ParamValueQueue q(8, PointOrder::kBySampleOffset);
  // `index` is the place each point gets at the time it is added. 20 goes before 100 and gets 0,
  // and 300 lands at 2. The second 20 replaces 0.2 with 0.4 at 0, and 150 then goes in at 2,
  // moving 300 to 3.
  const struct {
    int32_t offset;
    double value;
    int32_t index;
  } adds[] = {{100, 0.1, 0}, {20, 0.2, 0}, {300, 0.3, 2}, {20, 0.4, 0}, {150, 0.5, 2}};
  for (const auto& a : adds) {
    int32_t index = -1;
    ASSERT_EQ(q.Iface()->vtbl->addPoint(q.Iface(), a.offset, a.value, &index), vst3::kResultOk);
    EXPECT_EQ(index, a.index) << "offset " << a.offset;
  }
  EXPECT_EQ(PointsOf(q.Iface()), (Points{{20, 0.4}, {100, 0.1}, {150, 0.5}, {300, 0.3}}));
  EXPECT_EQ(q.AddPoint(-1, 0.9, nullptr), vst3::kInvalidArgument);
}

TEST(ParamValueQueue, AsAddedKeepsDuplicatesDisorderAndNegativeOffsets) {
  // This order accepts what the sorted one refuses or merges, so a plug-in can be given irregular
  // input.
  ParamValueQueue q(8, PointOrder::kAsAdded);
  for (auto [o, v] : Points{{50, 0.1}, {50, 0.2}, {-3, 0.3}, {10, 0.4}})
    ASSERT_EQ(q.AddPoint(o, v, nullptr), vst3::kResultOk);
  EXPECT_EQ(PointsOf(q.Iface()), (Points{{50, 0.1}, {50, 0.2}, {-3, 0.3}, {10, 0.4}}));
}

TEST(ParamValueQueue, FullQueueRefusesNewOffsetsButStillReplaces) {
  ParamValueQueue q(2, PointOrder::kBySampleOffset);
  ASSERT_EQ(q.AddPoint(0, 0.1, nullptr), vst3::kResultOk);
  ASSERT_EQ(q.AddPoint(10, 0.2, nullptr), vst3::kResultOk);
  // Both places are taken and offset 5 is new, so it is refused. Offset 10 already exists, and
  // replacing its value needs no room.
  EXPECT_EQ(q.AddPoint(5, 0.3, nullptr), vst3::kResultFalse);
  EXPECT_EQ(q.AddPoint(10, 0.4, nullptr), vst3::kResultOk);
  EXPECT_EQ(PointsOf(q.Iface()), (Points{{0, 0.1}, {10, 0.4}}));
}

TEST(ParamValueQueue, BadPointQueriesAreRefusedAndWriteNothing) {
  ParamValueQueue q(4, PointOrder::kBySampleOffset);
  ASSERT_EQ(q.AddPoint(7, 0.5, nullptr), vst3::kResultOk);
  int32_t offset = -9;
  double value = -9;
  // With one point stored, index 0 is valid, and these are its nearest invalid neighbours on both
  // sides. The -9 markers show that nothing was written.
  for (int32_t index : {-1, 1}) {
    EXPECT_EQ(q.GetPoint(index, &offset, &value), vst3::kInvalidArgument);
    EXPECT_EQ(offset, -9);
    EXPECT_EQ(value, -9);
  }
  EXPECT_EQ(q.GetPoint(0, nullptr, &value), vst3::kInvalidArgument);
  EXPECT_EQ(q.GetPoint(0, &offset, nullptr), vst3::kInvalidArgument);
}

TEST(ParameterChanges, OneQueuePerParameterInFirstUseOrder) {
  ParameterChanges c(3, 4);
  vst3::IParameterChanges* i = c.Iface();
  const vst3::ParamID ids[] = {5, 2, 5, 9};
  // The third ID repeats the first, so it gets index 0 and the same queue pointer again. ID 9 is
  // thus the third distinct one and gets index 2.
  const int32_t expected[] = {0, 1, 0, 2};
  vst3::IParamValueQueue* first = nullptr;
  for (int k = 0; k < 4; ++k) {
    int32_t index = -7;
    vst3::IParamValueQueue* q = i->vtbl->addParameterData(i, &ids[k], &index);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(index, expected[k]);
    EXPECT_EQ(q->vtbl->getParameterId(q), ids[k]);
    if (k == 0) first = q;
    if (k == 2) {
      EXPECT_EQ(q, first);
    }
  }
  EXPECT_EQ(i->vtbl->getParameterCount(i), 3);
  const vst3::ParamID extra = 11;
  int32_t index = 0;
  // All three queues are in use, so a fourth distinct ID gets a null queue and index -1. Callers
  // must check the pointer before adding points.
  EXPECT_EQ(i->vtbl->addParameterData(i, &extra, &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(i->vtbl->addParameterData(i, nullptr, &index), nullptr);
  EXPECT_EQ(i->vtbl->getParameterData(i, 3), nullptr);
  EXPECT_EQ(i->vtbl->getParameterData(i, -1), nullptr);
  EXPECT_EQ(i->vtbl->getParameterData(i, 1)->vtbl->getParameterId(i->vtbl->getParameterData(i, 1)),
            2u);
}

TEST(ParameterChanges, ClearEmptiesEveryQueueForTheNextBlock) {
  ParameterChanges c(2, 4);
  ASSERT_EQ(c.Add(1, 10, 0.5), vst3::kResultOk);
  ASSERT_EQ(c.Add(2, 0, 0.25), vst3::kResultOk);
  c.clear();
  EXPECT_EQ(c.ParameterCount(), 0);
  ASSERT_EQ(c.Add(2, 3, 0.75), vst3::kResultOk);
  ASSERT_EQ(c.ParameterCount(), 1);
  // Parameter 2 was in the second queue before the clear. Now it is the first one used, so it
  // takes queue 0 and holds none of its earlier points.
  EXPECT_EQ(c.Queue(0)->ParameterId(), 2u);
  EXPECT_EQ(PointsOf(c.Queue(0)->Iface()), (Points{{3, 0.75}}));
}

TEST(ParameterChanges, BalancedOnlyWhenEveryQueueReferenceCameBack) {
  ParameterChanges c(2, 2);
  ASSERT_EQ(c.Add(4, 0, 1.0), vst3::kResultOk);
  vst3::IParamValueQueue* q = c.Queue(0)->Iface();
  // The queue starts with the owner's single reference, so 2 means one is held outside. That alone
  // must unbalance the whole list.
  EXPECT_EQ(q->vtbl->addRef(q), 2u);
  EXPECT_FALSE(c.Balanced());
  EXPECT_EQ(q->vtbl->release(q), 1u);
  EXPECT_TRUE(c.Balanced());
  void* obj = nullptr;
  ASSERT_EQ(c.Iface()->vtbl->queryInterface(c.Iface(), vst3::IParameterChanges_iid.bytes, &obj),
            vst3::kResultOk);
  EXPECT_FALSE(c.Balanced());
  c.Iface()->vtbl->release(c.Iface());
  EXPECT_TRUE(c.Balanced());
}

}  // namespace
}  // namespace hostkit
