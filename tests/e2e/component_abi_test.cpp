#include <cstring>

#include "e2e/abi.h"

namespace e2e {
namespace {

using namespace vst3;

class ComponentABI : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Library(), nullptr);
    IPluginFactory* f = Factory();
    void* obj = nullptr;
    ASSERT_EQ(f->vtbl->createInstance(f, reinterpret_cast<const char*>(kTarnelCid),
                                      Bytes(IComponent_iid), &obj),
              kResultOk);
    Release(f);
    component_ = static_cast<IComponent*>(obj);
  }
  void TearDown() override {
    if (component_) {
      EXPECT_EQ(Release(component_), 0u);
    }
  }
  FUnknown* Unknown() { return reinterpret_cast<FUnknown*>(component_); }
  IComponent* component_ = nullptr;
};

TEST_F(ComponentABI, AnswersItsFacetsAndRefusesTheRest) {
  auto* units = Query<IUnitInfo>(Unknown(), IUnitInfo_iid);
  ASSERT_NE(units, nullptr) << "the plug-in has factory programs";
  EXPECT_EQ(units->vtbl->getProgramListCount(units), 1);
  Release(units);
  for (const IID* refused :
       {&IMidiMapping_iid, &IConnectionPoint_iid, &IEditController2_iid, &IPluginFactory_iid}) {
    EXPECT_EQ(Query<FUnknown>(Unknown(), *refused), nullptr);
  }
  EXPECT_EQ(Query<IComponent>(Unknown(), IPluginBase_iid), component_);
  Release(component_);
}

TEST_F(ComponentABI, FacetsShareOneCountAndFindEachOther) {
  auto* audio = Query<IAudioProcessor>(Unknown(), IAudioProcessor_iid);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->vtbl->addRef(audio), 3u);
  EXPECT_EQ(audio->vtbl->release(audio), 2u);
  auto* controller =
      Query<IEditController>(reinterpret_cast<FUnknown*>(audio), IEditController_iid);
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(static_cast<void*>(controller), static_cast<void*>(audio));
  EXPECT_EQ(controller->vtbl->addRef(controller), 4u) << "the query added one reference";
  Release(controller);
  EXPECT_EQ(Query<IComponent>(reinterpret_cast<FUnknown*>(controller), IComponent_iid), component_);
  Release(component_);
  Release(controller);
  Release(audio);
}

TEST_F(ComponentABI, FixedAnswersOfTheSingleObjectModel) {
  uint8_t cid[16] = {};
  EXPECT_EQ(component_->vtbl->getControllerClassId(component_, cid), kNotImplemented);
  RoutingInfo in{}, out{};
  EXPECT_EQ(component_->vtbl->getRoutingInfo(component_, &in, &out), kNotImplemented);
  for (int32_t mode : {0, 1, 2, -7, 99})
    EXPECT_EQ(component_->vtbl->setIoMode(component_, mode), kResultOk);

  auto* controller = Query<IEditController>(Unknown(), IEditController_iid);
  EXPECT_EQ(controller->vtbl->initialize(controller, nullptr), kResultOk);
  for (const char* name : {"Editor", "", "editor2"})
    EXPECT_EQ(controller->vtbl->createView(controller, name), nullptr) << name;
  EXPECT_EQ(controller->vtbl->createView(controller, nullptr), nullptr);
  EXPECT_EQ(controller->vtbl->terminate(controller), kResultOk);
  Release(controller);
}

TEST_F(ComponentABI, BusesOfTheStereoAmplifier) {
  ASSERT_EQ(component_->vtbl->initialize(component_, nullptr), kResultOk);
  EXPECT_EQ(component_->vtbl->getBusCount(component_, kAudio, kInput), 1);
  EXPECT_EQ(component_->vtbl->getBusCount(component_, kAudio, kOutput), 1);
  EXPECT_EQ(component_->vtbl->getBusCount(component_, kEvent, kInput), 0);
  BusInfo bus{};
  ASSERT_EQ(component_->vtbl->getBusInfo(component_, kAudio, kOutput, 0, &bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 2);
  EXPECT_EQ(std::u16string(bus.name), u"Stereo Out");
  EXPECT_EQ(component_->vtbl->getBusInfo(component_, kAudio, kOutput, 1, &bus), kResultFalse);
  EXPECT_EQ(component_->vtbl->getBusInfo(component_, kAudio, kOutput, 0, nullptr), kResultFalse);
  auto* audio = Query<IAudioProcessor>(Unknown(), IAudioProcessor_iid);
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
  Release(audio);
  EXPECT_EQ(component_->vtbl->terminate(component_), kResultOk);
}

}  // namespace
}  // namespace e2e
