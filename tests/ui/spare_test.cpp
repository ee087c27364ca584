/*
 * Checks a holder that keeps at most one value under a key and hands it back once, to a caller
 * asking with that key.
 */
#include "ui/editorkit/spare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Buffers = ui::editorkit::Spare<int, std::unique_ptr<std::string>>;

TEST(SpareTest, GivesTheKeptBufferOnceAndOnlyUnderItsKey) {
  Buffers spare;
  EXPECT_FALSE(spare.Take(4)) << "nothing kept yet";
  auto first = std::make_unique<std::string>("first");
  // The address is noted before the move, because first is null afterwards. Comparing it later
  // shows that ownership passed through the holder.
  const std::string* kept = first.get();
  spare.Keep(4, std::move(first));
  EXPECT_FALSE(spare.Take(5)) << "another size";
  auto taken = spare.Take(4);
  ASSERT_TRUE(taken) << "a miss leaves it kept";
  EXPECT_EQ(taken->get(), kept) << "the same buffer, not a copy";
  EXPECT_FALSE(spare.Take(4)) << "taken once";
}

TEST(SpareTest, KeepsOnlyTheLast) {
  Buffers spare;
  spare.Keep(4, std::make_unique<std::string>("older"));
  spare.Keep(5, std::make_unique<std::string>("newer"));
  EXPECT_FALSE(spare.Take(4));
  auto taken = spare.Take(5);
  ASSERT_TRUE(taken);
  EXPECT_EQ(**taken, "newer");
}

}  // namespace
