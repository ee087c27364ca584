/*
 * Loads a plug-in library from its bundle, reads the factory's records and unloads it again. Open
 * fills the Module step by step, and ShutDown undoes just the steps whose pointers are set, so a
 * throw halfway through Open is cleaned up by the destructor. Close and the destructor both go
 * through ShutDown: Close throws what it finds, the destructor prints it. Factory calls need an
 * open module, because ShutDown sets factory_ to null.
 */
#include "hostkit/module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "hostkit/host_error.h"

namespace hostkit {
namespace {

// Fixed 8-bit text fields are not trusted to carry their terminator.
std::string FieldText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

void* Symbol(void* handle, const char* name, const std::filesystem::path& library) {
  void* s = dlsym(handle, name);
  if (!s) throw HostError(library.string() + " does not export " + name);
  return s;
}

void AddSecondGeneration(vst3::IPluginFactory2* f, int32_t index, ClassInfo& c) {
  vst3::PClassInfo2 raw{};
  Check(f->vtbl->getClassInfo2(f, index, &raw),
        "IPluginFactory2.getClassInfo2(" + std::to_string(index) + ")");
  c.sub_categories = FieldText(raw.subCategories, sizeof raw.subCategories);
  c.vendor = FieldText(raw.vendor, sizeof raw.vendor);
  c.version = FieldText(raw.version, sizeof raw.version);
  c.sdk_version = FieldText(raw.sdkVersion, sizeof raw.sdkVersion);
  c.class_flags = raw.classFlags;
}

}  // namespace

std::string HexId(const ClassID& id) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : id) {
    // High half first: 0x3F gives 3, then F.
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

std::filesystem::path BundleLibrary(const std::filesystem::path& bundle) {
  std::filesystem::path folder = bundle;
  // A trailing slash leaves an empty filename, and parent_path drops it; the stem X then leads to
  // X.so.
  if (!folder.has_filename()) folder = folder.parent_path();  // "X.vst3/"
  const std::string name = folder.stem().string();
  return folder / "Contents" / "x86_64-linux" / (name + ".so");
}

std::shared_ptr<Module> Module::Open(const std::filesystem::path& bundle) {
  if (!std::filesystem::is_directory(bundle))
    throw HostError("no VST 3 bundle folder at " + bundle.string());
  std::shared_ptr<Module> m(new Module());
  m->library_ = BundleLibrary(bundle);
  if (!std::filesystem::exists(m->library_))
    throw HostError("bundle " + bundle.string() + " has no library " + m->library_.string());
  // RTLD_NOW makes unresolved functions fail here instead of at a later call, and RTLD_LOCAL keeps
  // the plug-in's symbols from serving libraries loaded afterwards.
  m->handle_ = dlopen(m->library_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m->handle_) throw HostError(std::string("cannot load ") + dlerror());

  // All three exports are looked up before ModuleEntry runs, so a library lacking one is unloaded
  // without having been entered.
  auto entry =
      reinterpret_cast<vst3::ModuleEntryProc>(Symbol(m->handle_, "ModuleEntry", m->library_));
  auto exit_proc =
      reinterpret_cast<vst3::ModuleExitProc>(Symbol(m->handle_, "ModuleExit", m->library_));
  auto get_factory = reinterpret_cast<vst3::GetPluginFactoryProc>(
      Symbol(m->handle_, "GetPluginFactory", m->library_));
  if (!entry(m->handle_))
    throw HostError("ModuleEntry of " + m->library_.string() + " returned false");
  // Set only after ModuleEntry succeeded, since it makes ShutDown call ModuleExit, and before
  // GetPluginFactory, so that a null factory still gets that call.
  m->exit_ = exit_proc;
  m->factory_ = get_factory();
  if (!m->factory_)
    throw HostError("GetPluginFactory of " + m->library_.string() + " returned null");
  return m;
}

// Problems are collected instead of thrown so that a fault in one step does not skip the later
// ones. The order matters: release and ModuleExit run code in the library and must come before
// dlclose. Pointers are cleared on the way, so a second call finds nothing to do.
std::vector<std::string> Module::ShutDown() {
  std::vector<std::string> problems;
  if (factory_) {
    const uint32_t left = factory_->vtbl->release(factory_);
    factory_ = nullptr;
    if (left != 0)
      problems.push_back("the factory still counts " + std::to_string(left) +
                         " references after the host's release");
  }
  if (exit_) {
    if (!exit_()) problems.push_back("ModuleExit returned false");
    exit_ = nullptr;
  }
  if (handle_) {
    if (dlclose(handle_) != 0) problems.push_back(std::string("dlclose failed: ") + dlerror());
    handle_ = nullptr;
  }
  return problems;
}

void Module::Close() {
  // One count is this call's own.
  const long users = shared_from_this().use_count() - 2;
  // The caller's pointer accounts for the other count: with one instance also holding the module,
  // use_count is 3 and users is 1. The throw comes before ShutDown, so the module stays open and
  // Close can be tried again.
  if (users > 0)
    throw HostError("module still used by " + std::to_string(users) + " plug-in instance(s)");
  std::string message;
  for (const auto& p : ShutDown()) message += (message.empty() ? "" : "; ") + p;
  if (!message.empty()) throw HostError("closing " + library_.string() + ": " + message);
}

Module::~Module() {
  for (const auto& p : ShutDown()) std::fprintf(stderr, "tarnel-host: %s\n", p.c_str());
}

FactoryInfo Module::factory_info() const {
  vst3::PFactoryInfo raw{};
  Check(factory_->vtbl->getFactoryInfo(factory_, &raw), "IPluginFactory.getFactoryInfo");
  return {FieldText(raw.vendor, sizeof raw.vendor), FieldText(raw.url, sizeof raw.url),
          FieldText(raw.email, sizeof raw.email), raw.flags};
}

std::vector<ClassInfo> Module::Classes() const {
  void* second = nullptr;
  if (factory_->vtbl->queryInterface(factory_, vst3::IPluginFactory2_iid.bytes, &second) !=
      vst3::kResultOk)
    second = nullptr;
  auto* f2 = static_cast<vst3::IPluginFactory2*>(second);
  // Check can throw inside the loop; the destructor gives back the queried reference then too, or
  // the factory's count could stay above 0 in ShutDown.
  struct Released {
    vst3::IPluginFactory2* f;
    ~Released() {
      if (f) f->vtbl->release(f);
    }
  } release_on_every_path{f2};
  std::vector<ClassInfo> out;
  const int32_t n = factory_->vtbl->countClasses(factory_);
  for (int32_t i = 0; i < n; ++i) {
    vst3::PClassInfo raw{};
    Check(factory_->vtbl->getClassInfo(factory_, i, &raw),
          "IPluginFactory.getClassInfo(" + std::to_string(i) + ")");
    ClassInfo c;
    std::memcpy(c.cid.data(), raw.cid, 16);
    c.cardinality = raw.cardinality;
    c.category = FieldText(raw.category, sizeof raw.category);
    c.name = FieldText(raw.name, sizeof raw.name);
    if (f2) AddSecondGeneration(f2, i, c);
    out.push_back(std::move(c));
  }
  return out;
}

bool Module::FactoryAnswers(const vst3::IID& iid) const {
  // Success with a null object counts as no answer.
  void* obj = nullptr;
  if (factory_->vtbl->queryInterface(factory_, iid.bytes, &obj) != vst3::kResultOk || !obj)
    return false;
  auto* unknown = static_cast<vst3::FUnknown*>(obj);
  unknown->vtbl->release(unknown);
  return true;
}

}  // namespace hostkit
