// Loading a VST 3 bundle as a DAW does: dlopen the library inside the bundle folder,
// ModuleEntry, GetPluginFactory; on close release the factory, ModuleExit, dlclose.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/vst3/abi.h"

namespace hostkit {

using ClassID = std::array<uint8_t, 16>;

struct FactoryInfo {
  std::string vendor, url, email;
  int32_t flags = 0;
};

struct ClassInfo {
  ClassID cid{};
  int32_t cardinality = 0;
  std::string category;
  std::string name;
  // From IPluginFactory2's record; empty when the factory does not serve it.
  std::string sub_categories, vendor, version, sdk_version;
  uint32_t class_flags = 0;
};

inline constexpr const char* kAudioModuleClass = "Audio Module Class";

// 32 hexadecimal digits, byte 0 first.
std::string HexId(const ClassID& id);

// Name.vst3/Contents/x86_64-linux/Name.so
std::filesystem::path BundleLibrary(const std::filesystem::path& bundle);

class Module : public std::enable_shared_from_this<Module> {
 public:
  // Throws HostError naming what is missing or what the module refused.
  static std::shared_ptr<Module> Open(const std::filesystem::path& bundle);
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  // Closes if Close() was not called; problems are written to stderr.
  ~Module();

  // Releases the factory (its count must reach 0), calls ModuleExit (must answer true)
  // and unloads the library. Throws HostError on any of these faults, or when plug-in
  // instances still use the module.
  void Close();

  vst3::IPluginFactory* Factory() const { return factory_; }
  const std::filesystem::path& Library() const { return library_; }
  hostkit::FactoryInfo factory_info() const;
  // The first generation's records, completed by the second generation's where served.
  std::vector<ClassInfo> Classes() const;
  // Whether the factory answers queryInterface for `iid` (the answer is released again).
  bool FactoryAnswers(const vst3::IID& iid) const;

 private:
  Module() = default;
  std::vector<std::string> ShutDown();

  std::filesystem::path library_;
  void* handle_ = nullptr;
  vst3::IPluginFactory* factory_ = nullptr;
  vst3::ModuleExitProc exit_ = nullptr;
};

}  // namespace hostkit
