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
  std::string id;  // reverse-domain identifier; the class ID derives from it
  std::string name;
  std::string version;
  std::string vendor;
  std::string category;

  ClassID UID() const;
  Error ValidateUID() const;
};

// MD5 of the identifier with the version and variant bits of a name-based UUID.
ClassID GenerateDeterministicUid(const std::string& id);

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::unique_ptr<Processor> CreateProcessor() = 0;
  virtual Info GetInfo() = 0;
};

}  // namespace heddle
