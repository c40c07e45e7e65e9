/*
 * Feeds changed rectangles to a collector and compares the regions it reports with expected ones.
 * Each case starts from a fresh DirtyRegions over the same output, adds its changes and then reads
 * Regions() and Empty(). Small cases are compared exactly, while the crowded case is checked by
 * properties, with Covers probing the pixels of each change.
 */
#include "platform/render/dirty_regions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Rect kOutput{0, 0, 1080, 1920};

bool Covers(const std::vector<Rect>& regions, const Rect& area) {
  // Every pixel centre of `area` lies in some region.
  for (float y = area.y + 0.5f; y < area.y + area.height; y += 1)
    for (float x = area.x + 0.5f; x < area.x + area.width; x += 1) {
      bool inside = false;
      for (const Rect& region : regions) inside = inside || region.Contains({x, y});
      if (!inside) return false;
    }
  return true;
}

TEST(DirtyRegionsTest, ChangesBecomeRegionsOfWholePixels) {
  struct Case {
    const char* what;
    std::vector<Rect> changes;
    std::vector<Rect> regions;
  };
  // In the bridging case the last change spans x 5 to 35, so it overlaps both earlier ones and the
  // union is 40 by 10. For the fractions, x runs from 10.4 to 15.6 and becomes 10 to 16, and y
  // runs from 20.6 to 21.7 and becomes 20 to 22.
  const std::vector<Case> cases = {
      {"nothing changed", {}, {}},
      {"far apart stay apart", {{100, 100, 50, 50}, {100, 1500, 50, 50}}, {{100, 100, 50, 50}, {100, 1500, 50, 50}}},
      {"overlapping join", {{100, 100, 50, 50}, {120, 120, 50, 50}}, {{100, 100, 70, 70}}},
      {"a change bridging two joins all three",
       {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 5, 30, 2}},
       {{0, 0, 40, 10}}},
      {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
      {"fractions reach out to whole pixels", {{10.4f, 20.6f, 5.2f, 1.1f}}, {{10, 20, 6, 2}}},
      {"outside the output is dropped", {{-50, -50, 20, 20}, {2000, 10, 5, 5}}, {}},
      {"partly outside is cut", {{1070, 1910, 40, 40}}, {{1070, 1910, 10, 10}}},
      {"empty areas are dropped", {{10, 10, 0, 30}}, {}},
  };
  for (const Case& c : cases) {
    DirtyRegions dirty(kOutput);
    for (const Rect& change : c.changes) dirty.Add(change);
    EXPECT_EQ(dirty.Regions(), c.regions) << c.what;
    EXPECT_EQ(dirty.Empty(), c.regions.empty()) << c.what;
  }
}

TEST(DirtyRegionsTest, ManyScatteredChangesAreJoinedIntoAFewThatStillCoverThem) {
  DirtyRegions dirty(kOutput);
  std::vector<Rect> changes;
  // Successive changes are 61 apart in y and only 9 high, so no two overlap by themselves. The
  // last ends at y 1778, so none is cut by the output.
  for (int i = 0; i < 30; ++i) changes.push_back({static_cast<float>(i * 35 % 1000), static_cast<float>(i * 61), 12, 9});
  for (const Rect& change : changes) dirty.Add(change);
  const std::vector<Rect>& regions = dirty.Regions();
  EXPECT_LE(regions.size(), DirtyRegions::kMaxRegions);
  for (const Rect& change : changes) EXPECT_TRUE(Covers(regions, change));
  for (size_t a = 0; a < regions.size(); ++a)
    for (size_t b = a + 1; b < regions.size(); ++b) EXPECT_FALSE(regions[a].Overlaps(regions[b]));
}

TEST(DirtyRegionsTest, TheWholeOutputIsOneRegion) {
  DirtyRegions dirty(kOutput);
  dirty.Add({5, 5, 10, 10});
  dirty.AddAll();
  EXPECT_EQ(dirty.Regions(), std::vector<Rect>{kOutput});
}

}  // namespace
