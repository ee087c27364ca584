/*
 * Calls the plug-in's component through its raw function tables and checks which interfaces it
 * answers, how it counts references and what it reports about views, buses and processing. The
 * factory makes a fresh object for each test, and the tests reach its other interfaces by querying
 * that one pointer. One count covers these interfaces, so a test gives back what it queried before
 * teardown, which expects the last release to reach zero.
 */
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
    // The factory reference is needed only for the creation; the object lives on under its own
    // count.
    Release(f);
    component_ = static_cast<IComponent*>(obj);
  }
  // Runs even when an ASSERT in SetUp failed, and component_ is still null then. Otherwise only
  // the fixture's own reference may be left, so a Release forgotten in a test shows up here as a
  // nonzero count.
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
  // A refused query yields null, so there is no reference to give back.
  for (const IID* refused :
       {&IMidiMapping_iid, &IConnectionPoint_iid, &IEditController2_iid, &IPluginFactory_iid}) {
    EXPECT_EQ(Query<FUnknown>(Unknown(), *refused), nullptr);
  }
  // The base interface is answered with the component pointer itself, and the query still adds a
  // reference that has to be released.
  EXPECT_EQ(Query<IComponent>(Unknown(), IPluginBase_iid), component_);
  Release(component_);
}

// The amplifier reads no transport, so a host may leave the process context's fields unfilled.
TEST_F(ComponentABI, NeedsNoProcessContextFields) {
  auto* needs = Query<IProcessContextRequirements>(Unknown(), IProcessContextRequirements_iid);
  ASSERT_NE(needs, nullptr);
  EXPECT_EQ(needs->vtbl->getProcessContextRequirements(needs), 0u);
  EXPECT_EQ(Query<IComponent>(reinterpret_cast<FUnknown*>(needs), IComponent_iid), component_)
      << "a facet of the same object";
  // The fixture holds one reference, needs the second and the query above the third, so this
  // release leaves 2 and the next one 1.
  EXPECT_EQ(Release(component_), 2u);
  EXPECT_EQ(Release(needs), 1u) << "the facet shares the object's count";
}

// The count starts at 1 for the fixture. Querying audio makes it 2, the addRef and release pair
// goes to 3 and back, and querying controller makes it 3, so its addRef must answer 4. The
// releases at the end bring it back to 1 for TearDown.
TEST_F(ComponentABI, FacetsShareOneCountAndFindEachOther) {
  auto* audio = Query<IAudioProcessor>(Unknown(), IAudioProcessor_iid);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->vtbl->addRef(audio), 3u);
  EXPECT_EQ(audio->vtbl->release(audio), 2u);
  auto* controller =
      Query<IEditController>(reinterpret_cast<FUnknown*>(audio), IEditController_iid);
  ASSERT_NE(controller, nullptr);
  // The interfaces have different addresses within one object, so moving between them takes a
  // query, not a cast.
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
  // Values outside the usual modes, such as -7 and 99, are accepted too.
  for (int32_t mode : {0, 1, 2, -7, 99})
    EXPECT_EQ(component_->vtbl->setIoMode(component_, mode), kResultOk);

  auto* controller = Query<IEditController>(Unknown(), IEditController_iid);
  EXPECT_EQ(controller->vtbl->initialize(controller, nullptr), kResultOk);
  // View names match exactly and by case: "Editor" and "views" get no view although "editor" and
  // "view" do.
  for (const char* name : {"Editor", "", "editor2", "View", "views"})
    EXPECT_EQ(controller->vtbl->createView(controller, name), nullptr) << name;
  // "view" as well, the name one host release asks for.
  for (const char* name : {"editor", "view"}) {
    IPlugView* view = controller->vtbl->createView(controller, name);
    ASSERT_NE(view, nullptr) << name;
    ViewRect size{};
    EXPECT_EQ(view->vtbl->getSize(view, &size), kResultOk);
    EXPECT_EQ(size.right - size.left, 768) << name;
    // Unlike the other interfaces, a view has a count of its own: releasing it reaches 0 while the
    // controller is still held.
    EXPECT_EQ(Release(view), 0u) << name;
  }
  EXPECT_EQ(controller->vtbl->createView(controller, nullptr), nullptr);
  EXPECT_EQ(controller->vtbl->terminate(controller), kResultOk);
  Release(controller);
}

// Hosts ask for buses before they initialize as well, and hear of the processor's own
// configuration; only activation waits for initialize, which takes the configuration over.
TEST_F(ComponentABI, BusesOfTheStereoAmplifierBeforeAndAfterInitialize) {
  auto* audio = Query<IAudioProcessor>(Unknown(), IAudioProcessor_iid);
  // Both passes use the same object, so the order matters: the uninitialized answers have to be
  // checked first.
  for (const bool initialized : {false, true}) {
    SCOPED_TRACE(initialized ? "initialized" : "before initialize");
    if (initialized) {
      ASSERT_EQ(component_->vtbl->initialize(component_, nullptr), kResultOk);
    }
    EXPECT_EQ(component_->vtbl->getBusCount(component_, kAudio, kInput), 1);
    EXPECT_EQ(component_->vtbl->getBusCount(component_, kAudio, kOutput), 1);
    EXPECT_EQ(component_->vtbl->getBusCount(component_, kEvent, kInput), 0);
    for (const int32_t dir : {kInput, kOutput}) {
      BusInfo bus{};
      ASSERT_EQ(component_->vtbl->getBusInfo(component_, kAudio, dir, 0, &bus), kResultOk);
      EXPECT_EQ(bus.channelCount, 2);
      EXPECT_EQ(std::u16string(bus.name), dir == kInput ? u"Stereo In" : u"Stereo Out");
      EXPECT_EQ(bus.flags, kDefaultActive);
      // There is one bus in each direction, so index 1 is already past the end.
      EXPECT_EQ(component_->vtbl->getBusInfo(component_, kAudio, dir, 1, &bus), kResultFalse);
      SpeakerArrangement arr = 0;
      ASSERT_EQ(audio->vtbl->getBusArrangement(audio, dir, 0, &arr), kResultOk);
      EXPECT_EQ(arr, kStereo);
      EXPECT_EQ(audio->vtbl->getBusArrangement(audio, dir, 3, &arr), kResultFalse);
    }
    SpeakerArrangement stereo = kStereo, mono = kMono;
    EXPECT_EQ(audio->vtbl->setBusArrangements(audio, &stereo, 1, &stereo, 1), kResultOk);
    // Only stereo on both sides is accepted. A null array with a count of 1 is refused, not read.
    EXPECT_EQ(audio->vtbl->setBusArrangements(audio, &mono, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(audio->vtbl->setBusArrangements(audio, nullptr, 1, &stereo, 1), kResultFalse);
    EXPECT_EQ(component_->vtbl->activateBus(component_, kAudio, kInput, 0, 1),
              initialized ? kResultOk : kResultFalse);
  }
  EXPECT_EQ(component_->vtbl->getBusInfo(component_, kAudio, kOutput, 0, nullptr), kResultFalse);
  EXPECT_EQ(audio->vtbl->getLatencySamples(audio), 0u);
  EXPECT_EQ(audio->vtbl->getTailSamples(audio), 0u);
  Release(audio);
  EXPECT_EQ(component_->vtbl->terminate(component_), kResultOk);
}

}  // namespace
}  // namespace e2e
