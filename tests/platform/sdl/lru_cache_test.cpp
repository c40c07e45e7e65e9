/*
 * Checks a cache with a byte budget through its release callback, which records the values as they
 * are dropped. Lookups count as use, so they change what goes next.
 */
#include "platform/sdl/lru_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LruCacheTest, EvictsTheLeastRecentlyUsedAndReleasesIt) {
  std::vector<int> released;
  LruCache<std::string, int> cache(30, [&](int& value) { released.push_back(value); });
  cache.Insert("a", 1, 10);
  cache.Insert("b", 2, 10);
  cache.Insert("c", 3, 10);
  ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the most recent; "b" the oldest
  // This would make 40 bytes against a budget of 30, so one entry of 10 must go.
  cache.Insert("d", 4, 10);
  EXPECT_EQ(released, std::vector<int>{2});
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.bytes(), 30u);
}

TEST(LruCacheTest, KeepsANewValueLargerThanTheBudget) {
  std::vector<int> released;
  {
    LruCache<std::string, int> cache(30, [&](int& value) { released.push_back(value); });
    cache.Insert("a", 1, 10);
    // Evicting "a" cannot make 100 fit into 30, yet the newest value stays.
    cache.Insert("huge", 2, 100);
    EXPECT_EQ(released, std::vector<int>{1});
    EXPECT_EQ(*cache.Find("huge"), 2);
  }
  EXPECT_EQ(released, (std::vector<int>{1, 2})) << "the rest goes when the cache does";
}

}  // namespace
