#include <cstring>

#include "e2e/abi.h"

namespace e2e {
namespace {

using namespace vst3;

TEST(FactoryABI, ExportsAnswerAndTheFactoryIsShared) {
  ASSERT_NE(Library(), nullptr) << "bundle not found: " << dlerror();
  EXPECT_TRUE(Exported<ModuleEntryProc>("ModuleEntry")(Library()));
  IPluginFactory* a = Factory();
  IPluginFactory* b = Factory();
  ASSERT_EQ(a, b);
  EXPECT_EQ(a->vtbl->addRef(a), 3u);
  EXPECT_EQ(a->vtbl->release(a), 2u);
  EXPECT_EQ(a->vtbl->release(a), 1u);
  EXPECT_EQ(a->vtbl->release(a), 0u);
  IPluginFactory* fresh = Factory();
  EXPECT_EQ(fresh->vtbl->addRef(fresh), 2u) << "a new factory starts with one reference";
  fresh->vtbl->release(fresh);
  fresh->vtbl->release(fresh);
  EXPECT_TRUE(Exported<ModuleExitProc>("ModuleExit")());
}

TEST(FactoryABI, OffersOnlyTheFirstGeneration) {
  IPluginFactory* f = Factory();
  auto* unknown = reinterpret_cast<FUnknown*>(f);
  EXPECT_EQ(Query<IPluginFactory>(unknown, IPluginFactory2_iid), nullptr);
  EXPECT_EQ(Query<IPluginFactory>(unknown, IPluginFactory3_iid), nullptr);
  IPluginFactory* same = Query<IPluginFactory>(unknown, IPluginFactory_iid);
  EXPECT_EQ(same, f);
  Release(same);
  EXPECT_EQ(Query<IPluginFactory>(unknown, FUnknown_iid), f);
  Release(f);
  EXPECT_EQ(Release(f), 0u);
}

TEST(FactoryABI, FactoryAndClassInformation) {
  IPluginFactory* f = Factory();
  PFactoryInfo info;
  std::memset(&info, 0x5a, sizeof info);
  ASSERT_EQ(f->vtbl->getFactoryInfo(f, &info), kResultOk);
  EXPECT_STREQ(info.vendor, "Quellmark");
  EXPECT_EQ(info.flags, 16);
  for (char c : info.email) ASSERT_EQ(c, 0) << "the e-mail field is all zero";

  EXPECT_EQ(f->vtbl->countClasses(f), 1);
  PClassInfo ci;
  ASSERT_EQ(f->vtbl->getClassInfo(f, 0, &ci), kResultOk);
  EXPECT_EQ(std::memcmp(ci.cid, kTarnelCid, 16), 0);
  EXPECT_EQ(ci.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(ci.category, "Audio Module Class");
  EXPECT_STREQ(ci.name, "Tarnel");
  for (size_t i = 6; i < sizeof ci.name; ++i) ASSERT_EQ(ci.name[i], 0);

  for (int32_t bad : {1, -1, 1000}) {
    std::memset(&ci, 0x5a, sizeof ci);
    EXPECT_EQ(f->vtbl->getClassInfo(f, bad, &ci), kResultFalse);
    for (size_t i = 0; i < sizeof ci; ++i)
      ASSERT_EQ(reinterpret_cast<uint8_t*>(&ci)[i], 0) << "record left all zero";
  }
  EXPECT_EQ(f->vtbl->getClassInfo(f, 0, nullptr), kInvalidArgument);
  Release(f);
}

TEST(FactoryABI, CreateInstanceRefusesBadArgumentsAndGivesOneReference) {
  IPluginFactory* f = Factory();
  const char* cid = reinterpret_cast<const char*>(kTarnelCid);
  uint8_t unknown_cid[16] = {1, 2, 3};
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(f->vtbl->createInstance(f, cid, Bytes(IComponent_iid), nullptr), kInvalidArgument);
  EXPECT_EQ(f->vtbl->createInstance(f, nullptr, Bytes(IComponent_iid), &obj), kInvalidArgument);
  EXPECT_EQ(obj, nullptr);
  obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(f->vtbl->createInstance(f, cid, nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(f->vtbl->createInstance(f, reinterpret_cast<const char*>(unknown_cid),
                                    Bytes(IComponent_iid), &obj),
            kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(f->vtbl->createInstance(f, cid, Bytes(IPlugView_iid), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);

  ASSERT_EQ(f->vtbl->createInstance(f, cid, Bytes(IAudioProcessor_iid), &obj), kResultOk);
  auto* audio = static_cast<IAudioProcessor*>(obj);
  EXPECT_EQ(audio->vtbl->canProcessSampleSize(audio, kSample32), kResultOk);
  EXPECT_EQ(Release(audio), 0u) << "the caller held the only reference";
  Release(f);
}

}  // namespace
}  // namespace e2e
