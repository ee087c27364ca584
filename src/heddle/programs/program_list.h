// The fixed list of factory programs a plug-in offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace heddle::programs {

struct FactoryProgramList {
  int32_t ID = 0;
  std::string Name;
  uint32_t ParameterID = 0;
  std::vector<std::string> Names;
  int32_t DefaultIndex = 0;
};

}  // namespace heddle::programs
