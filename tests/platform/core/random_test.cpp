/*
 * Checks the generator's repeatability, its bounds and the spread of its draws. Apart from the
 * test of unseeded generators, the seeds are fixed, so the statistical checks give the same
 * outcome on each run and cannot fail now and then. Whole-number ranges leave out their second
 * end, while float ranges include both.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace {
// Found by search: the first draw of these seeds is the top and the bottom step of Value().
constexpr std::uint64_t kSeedFirstDrawTop = 40'838'795;
constexpr std::uint64_t kSeedFirstDrawBottom = 56'816'690;

// Mixes the kinds of draw, five numbers a round and 250 in all. If one kind took a different
// amount from the generator, the values after it would shift and the comparison would fail.
std::vector<double> Draws(Random& random) {
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(random.Value());
    out.push_back(random.Range(-3, 7));
    out.push_back(random.Range(-2.5f, 9.0f));
    const Vec2 p = random.InsideUnitCircle();
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random a(1234), b(1234), other(1235);
  const std::vector<double> first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(other));
  // Seeding again starts the sequence over, no matter how much has been drawn.
  a.Seed(1234);
  EXPECT_EQ(Draws(a), first);
}

TEST(RandomTest, UnseededGeneratorsDiffer) {
  Random a, b;
  EXPECT_NE(Draws(a), Draws(b));
}

// The first argument can come up and the second cannot, whichever is larger: Range(5, 2) gives 3,
// 4 or 5, and Range(0, -1) gives only 0.
TEST(RandomTest, WholeNumberDrawNeverReturnsItsUpperBound) {
  struct Case {
    int a, b, low, high;  // every value in [low, high] must come up, nothing else
  };
  const Case cases[] = {
      {0, 3, 0, 2},     {-2, 2, -2, 1}, {5, 6, 5, 5},
      {5, 2, 3, 5},  // reversed: (b, a]
      {0, -1, 0, 0},
  };
  Random random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = random.Range(c.a, c.b);
      ASSERT_GE(v, c.low);
      ASSERT_LE(v, c.high);
      seen.insert(v);
    }
    // With the bounds checked in the loop, the right number of distinct values means that none was
    // missed.
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1);
  }
}

// Such a range has nothing in it once the second end is left out, so it is a case of its own.
TEST(RandomTest, WholeNumberDrawOfEqualEndsGivesThatEnd) {
  Random random(7);
  for (int v : {0, -4, INT_MAX, INT_MIN}) EXPECT_EQ(random.Range(v, v), v);
}

// The distance from INT_MIN to INT_MAX is 4294967295, too large for an int, so the draw has to do
// its arithmetic in a wider or unsigned type.
TEST(RandomTest, WholeNumberDrawSpansTheWidestRangeWithoutOverflow) {
  Random random(99);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    const int up = random.Range(INT_MIN, INT_MAX);
    EXPECT_NE(up, INT_MAX);
    sawNegative = sawNegative || up < 0;
    sawPositive = sawPositive || up > 0;
    EXPECT_NE(random.Range(INT_MAX, INT_MIN), INT_MIN);
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, FloatDrawStaysInsideAndReachesBothEndsNeighbourhood) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0.0f, 1.01f}, {-3.0f, 5.0f}, {0.5f, -0.5f}, {100.0f, 100.5f}};
  Random random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
    const float low = std::min(c.a, c.b), high = std::max(c.a, c.b);
    // One hundredth of the range: for -3 to 5 it is 0.08, so some draw must fall below -2.92 and
    // another above 4.92.
    const float margin = (high - low) * 0.01f;
    // Both start at the opposite end, so that the draws have to move them.
    float least = high, most = low;
    for (int i = 0; i < 5000; ++i) {
      const float v = random.Range(c.a, c.b);
      ASSERT_GE(v, low);
      ASSERT_LE(v, high);
      least = std::min(least, v);
      most = std::max(most, v);
    }
    EXPECT_LT(least, low + margin);
    EXPECT_GT(most, high - margin);
  }
}

// The comparisons are exact because interpolating in floats can miss the far end by a rounding
// step. The top step gives the second argument and the bottom step the first, also when the range
// is reversed.
TEST(RandomTest, FloatDrawIncludesBothEndsExactly) {
  Random top(kSeedFirstDrawTop);
  EXPECT_EQ(top.Value(), 1.0f);
  // Only the first draw after seeding is the extreme one, so each check seeds again.
  top.Seed(kSeedFirstDrawTop);
  EXPECT_EQ(top.Range(0.1f, 0.3f), 0.3f);
  top.Seed(kSeedFirstDrawTop);
  EXPECT_EQ(top.Range(0.3f, 0.1f), 0.1f);

  Random bottom(kSeedFirstDrawBottom);
  EXPECT_EQ(bottom.Value(), 0.0f);
  bottom.Seed(kSeedFirstDrawBottom);
  EXPECT_EQ(bottom.Range(0.1f, 0.3f), 0.1f);
}

TEST(RandomTest, FloatDrawOfEqualEndsGivesThatEnd) {
  Random random(3);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, PointsInsideTheUnitCircleFillTheDisc) {
  Random random(5);
  int quadrants[4] = {};
  int outerRing = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    const Vec2 p = random.InsideUnitCircle();
    ASSERT_LE(p.Length(), 1.0f);
    // x adds 1 and y adds 2, so a point with negative x and positive y counts in quadrant 2.
    quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)]++;
    if (p.Length() > 0.9f) ++outerRing;
  }
  // An even spread puts about 1000 of the 4000 points in each quadrant; the bound is 800.
  for (int count : quadrants) EXPECT_GT(count, draws / 5);
  // A uniform disc puts 19% of its points beyond radius 0.9; a radius drawn uniformly only 10%.
  EXPECT_GT(outerRing, draws * 15 / 100);
}
}  // namespace
