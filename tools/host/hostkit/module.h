// Loading a VST 3 bundle as a DAW does: dlopen the library inside the bundle folder,
// ModuleEntry, GetPluginFactory; on close release the factory, ModuleExit, dlclose.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vst3/abi.h"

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
};

inline constexpr const char* kAudioModuleClass = "Audio Module Class";

// 32 hexadecimal digits, byte 0 first.
std::string hexId(const ClassID& id);

// Name.vst3/Contents/x86_64-linux/Name.so
std::filesystem::path bundleLibrary(const std::filesystem::path& bundle);

class Module : public std::enable_shared_from_this<Module> {
 public:
  // Throws HostError naming what is missing or what the module refused.
  static std::shared_ptr<Module> open(const std::filesystem::path& bundle);
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  // Closes if close() was not called; problems are written to stderr.
  ~Module();

  // Releases the factory (its count must reach 0), calls ModuleExit (must answer true)
  // and unloads the library. Throws HostError on any of these faults, or when plug-in
  // instances still use the module.
  void close();

  vst3::IPluginFactory* factory() const { return factory_; }
  const std::filesystem::path& library() const { return library_; }
  FactoryInfo factoryInfo() const;
  std::vector<ClassInfo> classes() const;
  // Whether the factory answers queryInterface for `iid` (the answer is released again).
  bool factoryAnswers(const vst3::IID& iid) const;

 private:
  Module() = default;
  std::vector<std::string> shutDown();

  std::filesystem::path library_;
  void* handle_ = nullptr;
  vst3::IPluginFactory* factory_ = nullptr;
  vst3::ModuleExitProc exit_ = nullptr;
};

}  // namespace hostkit
