// The framework's class list and factory information, filled at library load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "heddle/core/error.h"
#include "heddle/plugin/info.h"

namespace heddle {

struct FactoryInfo {
  std::string vendor;
  std::string url;
  std::string email;
};

struct FactoryClass {
  std::shared_ptr<Plugin> plugin;
  ClassID cid;
  Info info;  // as the plug-in described itself at registration
};

void SetFactoryInfo(FactoryInfo info);
const FactoryInfo& GlobalFactoryInfo();

Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins);

// The published list, or null before the first successful registration.
const std::vector<FactoryClass>* FactoryClasses();

}  // namespace heddle
