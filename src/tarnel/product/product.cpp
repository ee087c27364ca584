#include "tarnel/product/product.h"

#include <cstdio>

#include "heddle/plugin/module_state.h"
#include "tarnel/plugin.h"

namespace tarnel::product {

heddle::Error Product::Register() const {
  if (Classes.empty()) return {};
  if (!Factory.Vendor.empty() || !Factory.URL.empty() || !Factory.Email.empty())
    heddle::SetFactoryInfo(Factory);
  if (heddle::Error err = heddle::RegisterClasses(Classes))
    return heddle::errorf("%s: %w", Name, err);
  return {};
}

void Product::MustRegister() const {
  // Aborting would take the host down with us; the module refuses to load instead.
  if (heddle::Error err = Register()) {
    std::fprintf(stderr, "%s\n", err.text().c_str());
    heddle::markModuleLoadFailed();
  }
}

Product Tarnel() {
  return {
      "Tarnel", {"Quellmark", "https://quellmark.audio", ""}, {std::make_shared<tarnelPlugin>()}};
}

}  // namespace tarnel::product
