/*
 * Makes one random call on the module's class factory and checks the answer against a fixed
 * expectation. FactoryCall picks the kind of call and hands the factory pointer on; the chosen
 * method draws its arguments, names the call with Begin and judges the result code and what was
 * written back. References gained on the way are released within the same call, so the factory's
 * count ends where it began.
 */
#include <cstring>

#include "cli/stress/answer_checks.h"
#include "cli/stress/caller.h"

namespace cli::stress {

using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kResultFalse;
using vst3::kResultOk;

void Caller::FactoryCall() {
  vst3::IPluginFactory* f = module_->Factory();
  // Rolls 3 and 4 both reach the default, so two calls in five create an instance.
  switch (dice_.Below(5)) {
    case 0:
      FactoryInfoCall(f);
      break;
    case 1:
      ClassInfoCall(f);
      break;
    case 2:
      FactoryQueryCall(f);
      break;
    default:
      CreateInstanceCall(f);
      break;
  }
}

void Caller::FactoryInfoCall(vst3::IPluginFactory* f) {
  Begin("IPluginFactory.getFactoryInfo");
  vst3::PFactoryInfo info{};
  ExpectResult(f->vtbl->getFactoryInfo(f, &info), {kResultOk});
  // The search stops at the field's size, so a text that fills its array without a terminator is
  // caught rather than read past.
  Expect(std::memchr(info.vendor, 0, sizeof info.vendor) &&
             std::memchr(info.url, 0, sizeof info.url) &&
             std::memchr(info.email, 0, sizeof info.email),
         "a text field lacks its terminator");
}

void Caller::ClassInfoCall(vst3::IPluginFactory* f) {
  const int32_t count = f->vtbl->countClasses(f);
  // The index may fall outside the list: with one class, 0 must succeed, while -1 or 1 must give
  // kResultFalse.
  const int32_t index = dice_.Index(count);
  Begin("IPluginFactory.getClassInfo(" + std::to_string(index) + ")");
  vst3::PClassInfo info{};
  const auto r = f->vtbl->getClassInfo(f, index, &info);
  const bool valid = index >= 0 && index < count;
  ExpectResult(r, {valid ? kResultOk : kResultFalse});
  if (valid)
    Expect(std::strcmp(info.category, hostkit::kAudioModuleClass) == 0 &&
               std::memchr(info.name, 0, sizeof info.name),
           "bad category or unterminated name");
}

void Caller::FactoryQueryCall(vst3::IPluginFactory* f) {
  static const vst3::IID* iids[] = {&vst3::FUnknown_iid, &vst3::IPluginFactory_iid,
                                    &vst3::IPluginFactory2_iid, &vst3::IPluginFactory3_iid,
                                    &vst3::IComponent_iid};
  const vst3::IID* iid = dice_.Pick(iids);
  Begin("IPluginFactory.queryInterface");
  // Starts as neither null nor the factory, so a refused query that leaves the pointer unwritten
  // fails the check for null.
  void* obj = reinterpret_cast<void*>(1);
  const auto r = f->vtbl->queryInterface(f, iid->bytes, &obj);
  const bool ours = iid != &vst3::IComponent_iid;
  ExpectResult(r, {ours ? kResultOk : kNoInterface});
  Expect(ours ? obj == f : obj == nullptr, "wrong object handed out");
  if (ours) {
    // Gives back the reference the query added; the module still uses the factory, so at least one
    // must remain.
    const uint32_t left = f->vtbl->release(f);
    Expect(left >= 1, "the factory's count fell to " + std::to_string(left));
  }
}

void Caller::CreateInstanceCall(vst3::IPluginFactory* f) {
  const auto classes = module_->Classes();
  hostkit::ClassID cid = classes.at(0).cid;
  const bool wrong_class = dice_.Chance(0.3);
  // The mask is 1 to 255, never 0, so the chosen byte always changes and the ID cannot stay the
  // real one.
  if (wrong_class) cid[size_t(dice_.Below(16))] ^= uint8_t(1 + dice_.Below(255));
  static const vst3::IID* iids[] = {
      &vst3::IComponent_iid,   &vst3::IAudioProcessor_iid,  &vst3::IEditController_iid,
      &vst3::FUnknown_iid,     &vst3::IPluginBase_iid,      &vst3::IUnitInfo_iid,
      &vst3::IMidiMapping_iid, &vst3::IEditController2_iid, &vst3::IConnectionPoint_iid};
  const vst3::IID* iid = dice_.Pick(iids);
  // The right class must still refuse the last three interfaces; the other six are served.
  const bool served = !wrong_class && iid != &vst3::IMidiMapping_iid &&
                      iid != &vst3::IEditController2_iid && iid != &vst3::IConnectionPoint_iid;
  Begin(std::string("IPluginFactory.createInstance(") + (wrong_class ? "unknown class" : "Tarnel") +
        ")");
  void* obj = reinterpret_cast<void*>(1);
  const bool null_obj = dice_.Chance(0.05);
  const auto r =
      f->vtbl->createInstance(f, reinterpret_cast<const char*>(cid.data()),
                              reinterpret_cast<const char*>(iid->bytes), null_obj ? nullptr : &obj);
  // A null result pointer must be refused whatever the class and interface, so this comes before
  // the other expectations.
  if (null_obj) return ExpectResult(r, {kInvalidArgument});
  ExpectResult(r, {served ? kResultOk : kNoInterface});
  Expect(served ? obj != nullptr : obj == nullptr, "wrong object handed out");
  if (served) {
    const uint32_t left = Unknown(obj)->vtbl->release(Unknown(obj));
    Expect(left == 0, "a fresh instance still counts " + std::to_string(left) +
                          " references after its only release");
  }
}

}  // namespace cli::stress
