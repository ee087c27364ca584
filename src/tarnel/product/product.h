// What the library offers a host: the vendor's factory information and its classes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "heddle/plugin/factory.h"

namespace tarnel::product {

struct Product {
  std::string name;
  heddle::FactoryInfo factory;
  std::vector<std::shared_ptr<heddle::Plugin>> classes;

  heddle::Error Register() const;
  // A failed registration is written as "Tarnel: ..." and leaves the module refusing to load.
  void MustRegister() const;
};

// This library's product: the amplifier.
Product Tarnel();

}  // namespace tarnel::product
