// The fixed list of factory programs a plug-in offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace heddle::programs {

struct FactoryProgramList {
  int32_t id = 0;
  std::string name;
  uint32_t parameter_id = 0;
  std::vector<std::string> names;
  int32_t default_index = 0;
};

}  // namespace heddle::programs
