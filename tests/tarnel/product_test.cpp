/*
 * Registers the amplifier as a plug-in product, reads back the class and vendor data a host gets,
 * and drives a registration that has to fail. The class list, the factory info and the load-failed
 * flag are reached through global functions, so the tests share them: the first expects exactly
 * one class and the last ends with the flag set.
 */
#include "tarnel/product/product.h"

#include <gtest/gtest.h>

#include "heddle/plugin/factory.h"
#include "heddle/plugin/module_state.h"
#include "tarnel/plugin.h"

namespace tarnel::product {
namespace {

// The empty id, the first field of its Info, is what registration rejects.
class NamelessPlugin : public heddle::Plugin {
 public:
  std::unique_ptr<heddle::Processor> CreateProcessor() override { return nullptr; }
  heddle::Info GetInfo() override { return {"", "Broken", "1", "V", "Fx"}; }
};

TEST(Product, RegistersTheAmplifier) {
  // An Error tests true when it holds a failure, so ASSERT_FALSE demands success.
  ASSERT_FALSE(Tarnel().Register());
  ASSERT_EQ(heddle::FactoryClasses()->size(), 1u);
  EXPECT_EQ((*heddle::FactoryClasses())[0].info.name, "Tarnel");
  EXPECT_EQ(heddle::GlobalFactoryInfo().vendor, "Quellmark");
  EXPECT_EQ(heddle::GlobalFactoryInfo().email, "");
  auto a = TarnelPlugin().CreateProcessor(), b = TarnelPlugin().CreateProcessor();
  EXPECT_NE(a->GetParameters(), b->GetParameters()) << "instances share no state";
}

// What a host reads about the class and its vendor.
TEST(Product, ClassAndVendorAsAHostReadsThem) {
  const heddle::Info info = TarnelPlugin().GetInfo();
  EXPECT_EQ(info.id, "audio.quellmark.tarnel");
  EXPECT_EQ(info.name, "Tarnel");
  EXPECT_EQ(info.version, "1.0.0");
  EXPECT_EQ(info.vendor, "Quellmark");
  EXPECT_EQ(info.category, "Fx|Distortion");
  const Product product = Tarnel();
  EXPECT_EQ(product.name, "Tarnel");
  EXPECT_EQ(product.factory.vendor, "Quellmark");
  EXPECT_EQ(product.factory.url, "https://quellmark.audio");
  EXPECT_EQ(product.factory.email, "");
}

TEST(Product, FailedRegistrationNamesTheProductAndRefusesTheModule) {
  Product broken{"Tarnel", {}, {std::make_shared<NamelessPlugin>()}};
  heddle::Error err = broken.Register();
  EXPECT_EQ(err.Text(), "Tarnel: register class 0: plugin ID cannot be empty");
  // Register only returns the error. MustRegister prints the same text and sets the flag, so this
  // check has to come first.
  EXPECT_FALSE(heddle::ModuleLoadFailed());
  testing::internal::CaptureStderr();
  broken.MustRegister();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Tarnel: register class 0: plugin ID cannot be empty\n");
  EXPECT_TRUE(heddle::ModuleLoadFailed());
  const Product empty{"Empty", {}, {}};
  EXPECT_FALSE(empty.Register()) << "no classes, nothing to do";
}

}  // namespace
}  // namespace tarnel::product
