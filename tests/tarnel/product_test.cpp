#include "tarnel/product/product.h"

#include <gtest/gtest.h>

#include "heddle/plugin/factory.h"
#include "heddle/plugin/module_state.h"
#include "tarnel/plugin.h"

namespace tarnel::product {
namespace {

class NamelessPlugin : public heddle::Plugin {
 public:
  std::unique_ptr<heddle::Processor> CreateProcessor() override { return nullptr; }
  heddle::Info GetInfo() override { return {"", "Broken", "1", "V", "Fx"}; }
};

TEST(Product, RegistersTheAmplifier) {
  ASSERT_FALSE(Tarnel().Register());
  ASSERT_EQ(heddle::factoryClasses()->size(), 1u);
  EXPECT_EQ((*heddle::factoryClasses())[0].name, "Tarnel");
  EXPECT_EQ(heddle::globalFactoryInfo().Vendor, "Quellmark");
  EXPECT_EQ(heddle::globalFactoryInfo().Email, "");
  auto a = tarnelPlugin().CreateProcessor(), b = tarnelPlugin().CreateProcessor();
  EXPECT_NE(a->GetParameters(), b->GetParameters()) << "instances share no state";
}

TEST(Product, FailedRegistrationNamesTheProductAndRefusesTheModule) {
  Product broken{"Tarnel", {}, {std::make_shared<NamelessPlugin>()}};
  heddle::Error err = broken.Register();
  EXPECT_EQ(err.text(), "Tarnel: register class 0: plugin ID cannot be empty");
  EXPECT_FALSE(heddle::moduleLoadFailed());
  testing::internal::CaptureStderr();
  broken.MustRegister();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Tarnel: register class 0: plugin ID cannot be empty\n");
  EXPECT_TRUE(heddle::moduleLoadFailed());
  const Product empty{"Empty", {}, {}};
  EXPECT_FALSE(empty.Register()) << "no classes, nothing to do";
}

}  // namespace
}  // namespace tarnel::product
