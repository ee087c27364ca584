#include <cstring>

#include "e2e/abi.h"

namespace e2e {
namespace {

using namespace vst3;

class ComponentABI : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library(), nullptr);
    IPluginFactory* f = factory();
    void* obj = nullptr;
    ASSERT_EQ(f->vtbl->createInstance(f, reinterpret_cast<const char*>(kTarnelCid),
                                      bytes(IComponent_iid), &obj),
              kResultOk);
    release(f);
    component = static_cast<IComponent*>(obj);
  }
  void TearDown() override {
    if (component) {
      EXPECT_EQ(release(component), 0u);
    }
  }
  FUnknown* unknown() { return reinterpret_cast<FUnknown*>(component); }
  IComponent* component = nullptr;
};

TEST_F(ComponentABI, AnswersItsFacetsAndRefusesTheRest) {
  auto* units = query<IUnitInfo>(unknown(), IUnitInfo_iid);
  ASSERT_NE(units, nullptr) << "the plug-in has factory programs";
  EXPECT_EQ(units->vtbl->getProgramListCount(units), 1);
  release(units);
  for (const IID* refused :
       {&IMidiMapping_iid, &IConnectionPoint_iid, &IEditController2_iid, &IPluginFactory_iid}) {
    EXPECT_EQ(query<FUnknown>(unknown(), *refused), nullptr);
  }
  EXPECT_EQ(query<IComponent>(unknown(), IPluginBase_iid), component);
  release(component);
}

TEST_F(ComponentABI, FacetsShareOneCountAndFindEachOther) {
  auto* audio = query<IAudioProcessor>(unknown(), IAudioProcessor_iid);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->vtbl->addRef(audio), 3u);
  EXPECT_EQ(audio->vtbl->release(audio), 2u);
  auto* controller =
      query<IEditController>(reinterpret_cast<FUnknown*>(audio), IEditController_iid);
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(static_cast<void*>(controller), static_cast<void*>(audio));
  EXPECT_EQ(controller->vtbl->addRef(controller), 4u) << "the query added one reference";
  release(controller);
  EXPECT_EQ(query<IComponent>(reinterpret_cast<FUnknown*>(controller), IComponent_iid), component);
  release(component);
  release(controller);
  release(audio);
}

TEST_F(ComponentABI, FixedAnswersOfTheSingleObjectModel) {
  uint8_t cid[16] = {};
  EXPECT_EQ(component->vtbl->getControllerClassId(component, cid), kNotImplemented);
  RoutingInfo in{}, out{};
  EXPECT_EQ(component->vtbl->getRoutingInfo(component, &in, &out), kNotImplemented);
  for (int32_t mode : {0, 1, 2, -7, 99})
    EXPECT_EQ(component->vtbl->setIoMode(component, mode), kResultOk);

  auto* controller = query<IEditController>(unknown(), IEditController_iid);
  EXPECT_EQ(controller->vtbl->initialize(controller, nullptr), kResultOk);
  for (const char* name : {"Editor", "", "editor2"})
    EXPECT_EQ(controller->vtbl->createView(controller, name), nullptr) << name;
  EXPECT_EQ(controller->vtbl->createView(controller, nullptr), nullptr);
  EXPECT_EQ(controller->vtbl->terminate(controller), kResultOk);
  release(controller);
}

TEST_F(ComponentABI, BusesOfTheStereoAmplifier) {
  ASSERT_EQ(component->vtbl->initialize(component, nullptr), kResultOk);
  EXPECT_EQ(component->vtbl->getBusCount(component, kAudio, kInput), 1);
  EXPECT_EQ(component->vtbl->getBusCount(component, kAudio, kOutput), 1);
  EXPECT_EQ(component->vtbl->getBusCount(component, kEvent, kInput), 0);
  BusInfo bus{};
  ASSERT_EQ(component->vtbl->getBusInfo(component, kAudio, kOutput, 0, &bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 2);
  EXPECT_EQ(std::u16string(bus.name), u"Stereo Out");
  EXPECT_EQ(component->vtbl->getBusInfo(component, kAudio, kOutput, 1, &bus), kResultFalse);
  EXPECT_EQ(component->vtbl->getBusInfo(component, kAudio, kOutput, 0, nullptr), kResultFalse);
  auto* audio = query<IAudioProcessor>(unknown(), IAudioProcessor_iid);
  SpeakerArrangement stereo = kStereo, mono = kMono;
  EXPECT_EQ(audio->vtbl->setBusArrangements(audio, &stereo, 1, &stereo, 1), kResultOk);
  EXPECT_EQ(audio->vtbl->setBusArrangements(audio, &mono, 1, &mono, 1), kResultFalse);
  EXPECT_EQ(audio->vtbl->setBusArrangements(audio, nullptr, 1, &stereo, 1), kResultFalse);
  SpeakerArrangement arr = 0;
  ASSERT_EQ(audio->vtbl->getBusArrangement(audio, kInput, 0, &arr), kResultOk);
  EXPECT_EQ(arr, kStereo);
  EXPECT_EQ(audio->vtbl->getBusArrangement(audio, kInput, 3, &arr), kResultFalse);
  EXPECT_EQ(audio->vtbl->getLatencySamples(audio), 0u);
  EXPECT_EQ(audio->vtbl->getTailSamples(audio), 0u);
  release(audio);
  EXPECT_EQ(component->vtbl->terminate(component), kResultOk);
}

}  // namespace
}  // namespace e2e
