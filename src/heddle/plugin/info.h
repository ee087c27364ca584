// A plug-in class as the factory lists it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "heddle/core/error.h"
#include "heddle/plugin/processor.h"

namespace heddle {

using ClassID = std::array<uint8_t, 16>;

struct Info {
  std::string ID;  // reverse-domain identifier; the class ID derives from it
  std::string Name;
  std::string Version;
  std::string Vendor;
  std::string Category;

  ClassID UID() const;
  Error ValidateUID() const;
};

// MD5 of the identifier with the version and variant bits of a name-based UUID.
ClassID generateDeterministicUID(const std::string& id);

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::unique_ptr<Processor> CreateProcessor() = 0;
  virtual Info GetInfo() = 0;
};

}  // namespace heddle
