#include "tarnel/product/product.h"

#include <cstdio>

#include "heddle/plugin/module_state.h"
#include "tarnel/editor/amp_head_plugin.h"
#include "tarnel/identity.h"

namespace tarnel::product {

heddle::Error Product::Register() const {
  if (classes.empty()) return {};
  if (!factory.vendor.empty() || !factory.url.empty() || !factory.email.empty())
    heddle::SetFactoryInfo(factory);
  if (heddle::Error err = heddle::RegisterClasses(classes))
    return heddle::Errorf("%s: %w", name, err);
  return {};
}

void Product::MustRegister() const {
  // Aborting would take the host down with us; the module refuses to load instead.
  if (heddle::Error err = Register()) {
    std::fprintf(stderr, "%s\n", err.Text().c_str());
    heddle::MarkModuleLoadFailed();
  }
}

Product Tarnel() {
  return {std::string(kIdentity.name),
          {std::string(kIdentity.vendor), std::string(kIdentity.url), std::string(kIdentity.email)},
          {std::make_shared<editor::AmpHeadPlugin>()}};
}

}  // namespace tarnel::product
