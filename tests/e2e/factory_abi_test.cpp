/*
 * Calls the bundle's exported functions and its class factory through raw function tables, as a
 * host does, and checks result codes, record contents and reference counts. The factory is shared
 * within the process and the expected counts are absolute, so a test has to give back the
 * references it takes, or the numbers in a later test would shift. Many records are filled with
 * 0x5a before a call, so zero bytes found afterwards must have been written by the callee. The
 * small helpers check whole fields and records, including the bytes behind the text.
 */
#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "e2e/abi.h"
#include "hostkit/host_context.h"

namespace e2e {
namespace {

using namespace vst3;

TEST(FactoryABI, ExportsAnswerAndTheFactoryIsShared) {
  ASSERT_NE(Library(), nullptr) << "bundle not found: " << dlerror();
  EXPECT_TRUE(Exported<ModuleEntryProc>("ModuleEntry")(Library()));
  IPluginFactory* a = Factory();
  IPluginFactory* b = Factory();
  ASSERT_EQ(a, b);
  // The two Factory calls hold one reference each, so a third makes 3 and the releases count down
  // to 0. After that `a` and `b` must not be used, and a new factory is fetched.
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

// Hosts that scan from several threads: first calls at once share one factory, and a last
// release never frees a factory another thread is taking a reference to (TSan sees the rest).
TEST(FactoryABI, ThreadsGettingAndReleasingShareOneFactoryAtATime) {
  constexpr int kThreads = 12, kRounds = 300, kChurn = 2000;
  std::vector<IPluginFactory*> got(kThreads);
  std::atomic<int> last_releases{0}, rounds_shared{0}, broken{0};
  // The barrier runs this function on one thread while the others wait, so `got` can be read
  // without a lock. It runs twice per round, after the fetch and after the release, and the slots
  // do not change in between: 2 * 300 = 600 matches. The second time the pointers are only
  // compared, not followed.
  std::barrier sync(kThreads, [&]() noexcept {
    if (std::all_of(got.begin(), got.end(), [&](IPluginFactory* f) { return f && f == got[0]; }))
      rounds_shared.fetch_add(1);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        got[size_t(t)] = Factory();
        // All 12 references exist before the first release starts, so exactly one release in the
        // round can return 0.
        sync.arrive_and_wait();
        if (got[size_t(t)] && Release(got[size_t(t)]) == 0) last_releases.fetch_add(1);
        // Holds back the next fetch until every release of this round is done, so each round
        // starts with no factory and the threads race to create it.
        sync.arrive_and_wait();
      }
      // No barrier here: fetches and last releases overlap freely. The countClasses call shows
      // that the factory received is still usable.
      for (int i = 0; i < kChurn; ++i) {
        IPluginFactory* f = Factory();
        if (!f || f->vtbl->countClasses(f) != 1) broken.fetch_add(1);
        if (f) Release(f);
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(rounds_shared.load(), 2 * kRounds) << "first calls at once made separate factories";
  EXPECT_EQ(last_releases.load(), kRounds) << "one release per round frees the factory";
  EXPECT_EQ(broken.load(), 0);
  IPluginFactory* f = Factory();
  // The first reference plus this one make 2. A reference leaked by any thread above would give a
  // larger number.
  EXPECT_EQ(f->vtbl->addRef(f), 2u) << "no reference was left behind";
  Release(f);
  EXPECT_EQ(Release(f), 0u);
}

// The tables nest, so one object and one table answer for every generation.
TEST(FactoryABI, ServesEveryGenerationAsOneObject) {
  IPluginFactory* f = Factory();
  auto* unknown = reinterpret_cast<FUnknown*>(f);
  for (const IID* iid :
       {&FUnknown_iid, &IPluginFactory_iid, &IPluginFactory2_iid, &IPluginFactory3_iid}) {
    EXPECT_EQ(Query<IPluginFactory>(unknown, *iid), f);
    // `f` holds one reference and the query adds a second, so the release returns to 1. The
    // refused query below adds none, which is why the final release gives 0.
    EXPECT_EQ(Release(f), 1u) << "each query added one reference";
  }
  EXPECT_EQ(Query<IPluginFactory>(unknown, IComponent_iid), nullptr);
  EXPECT_EQ(Release(f), 0u);
}

bool AllZero(const void* record, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

// A fixed field holds the text, then zero bytes to its end.
template <typename Char, size_t N>
std::basic_string<Char> FieldText(const Char (&field)[N]) {
  // Checked first because the string constructor below reads up to a zero. For "1.0.0" everything
  // from index 5 to the end of the field must be zero.
  EXPECT_EQ(field[N - 1], Char{0});
  const std::basic_string<Char> text(field);
  EXPECT_TRUE(std::all_of(field + text.size(), field + N, [](Char c) { return c == 0; }));
  return text;
}

// The fields both newer class records share, with the same contents.
template <typename Record>
void ExpectSharedClassFields(const Record& ci) {
  EXPECT_EQ(std::memcmp(ci.cid, kTarnelCid, 16), 0);
  EXPECT_EQ(ci.cardinality, 0x7FFFFFFF);
  EXPECT_EQ(FieldText(ci.category), "Audio Module Class");
  EXPECT_EQ(ci.classFlags, 0u);
  EXPECT_EQ(FieldText(ci.subCategories), "Fx|Distortion");
}

TEST(FactoryABI, SecondGenerationClassRecord) {
  auto* f = reinterpret_cast<IPluginFactory2*>(Factory());
  PClassInfo2 ci;
  std::memset(&ci, 0x5a, sizeof ci);
  ASSERT_EQ(f->vtbl->getClassInfo2(f, 0, &ci), kResultOk);
  ExpectSharedClassFields(ci);
  EXPECT_EQ(FieldText(ci.name), "Tarnel");
  EXPECT_EQ(FieldText(ci.vendor), "Quellmark");
  EXPECT_EQ(FieldText(ci.version), "1.0.0");
  EXPECT_EQ(FieldText(ci.sdkVersion).rfind("VST 3", 0), 0u);
  // The factory has a single class, so 1 is the first index past the end and -1 tests the lower
  // bound. A refused call must still clear the whole record.
  for (int32_t bad : {1, -1}) {
    std::memset(&ci, 0x5a, sizeof ci);
    EXPECT_EQ(f->vtbl->getClassInfo2(f, bad, &ci), kResultFalse);
    EXPECT_TRUE(AllZero(&ci, sizeof ci));
  }
  EXPECT_EQ(f->vtbl->getClassInfo2(f, 0, nullptr), kInvalidArgument);
  f->vtbl->release(f);
}

TEST(FactoryABI, ThirdGenerationClassRecordHasTheSameTextsInUtf16) {
  auto* f = reinterpret_cast<IPluginFactory3*>(Factory());
  PClassInfo2 narrow{};
  ASSERT_EQ(f->vtbl->getClassInfo2(f, 0, &narrow), kResultOk);
  PClassInfoW ci;
  std::memset(&ci, 0x5a, sizeof ci);
  ASSERT_EQ(f->vtbl->getClassInfoUnicode(f, 0, &ci), kResultOk);
  ExpectSharedClassFields(ci);
  // Widens ASCII one character at a time. The SDK version is compared with the narrow record, so
  // its exact text is not fixed here.
  const auto wide = [](const char* ascii) { return std::u16string(ascii, ascii + strlen(ascii)); };
  EXPECT_EQ(FieldText(ci.name), u"Tarnel");
  EXPECT_EQ(FieldText(ci.vendor), u"Quellmark");
  EXPECT_EQ(FieldText(ci.version), u"1.0.0");
  EXPECT_EQ(FieldText(ci.sdkVersion), wide(narrow.sdkVersion));
  std::memset(&ci, 0x5a, sizeof ci);
  EXPECT_EQ(f->vtbl->getClassInfoUnicode(f, 1, &ci), kResultFalse);
  EXPECT_TRUE(AllZero(&ci, sizeof ci));
  EXPECT_EQ(f->vtbl->getClassInfoUnicode(f, 0, nullptr), kInvalidArgument);

  // The host context is accepted, or none, and no reference to it is kept.
  hostkit::HostContext context;
  EXPECT_EQ(f->vtbl->setHostContext(f, context.Unknown()), kResultOk);
  EXPECT_EQ(f->vtbl->setHostContext(f, nullptr), kResultOk);
  // The context is a local object, so a reference kept by the factory would point at a dead object
  // after this test.
  EXPECT_TRUE(context.Refs().Balanced());
  f->vtbl->release(f);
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
  // "Tarnel" has six characters, so index 6 is its terminator and the rest of the field must be
  // zero as well.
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
  // A non-null marker, so that finding null afterwards proves the refused call cleared the output.
  // It is set again before the next refusal.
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
  // Here the class is known but does not offer the interface. The result is the same as for an
  // unknown class.
  EXPECT_EQ(f->vtbl->createInstance(f, cid, Bytes(IPlugView_iid), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);

  // Asks for the processor interface directly, without going through IComponent. The object must
  // arrive with one reference, so a single release destroys it.
  ASSERT_EQ(f->vtbl->createInstance(f, cid, Bytes(IAudioProcessor_iid), &obj), kResultOk);
  auto* audio = static_cast<IAudioProcessor*>(obj);
  EXPECT_EQ(audio->vtbl->canProcessSampleSize(audio, kSample32), kResultOk);
  EXPECT_EQ(Release(audio), 0u) << "the caller held the only reference";
  Release(f);
}

}  // namespace
}  // namespace e2e
