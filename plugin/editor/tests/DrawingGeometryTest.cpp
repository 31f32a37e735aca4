#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "DrawingGeometry.h"
#include "StrokeLetters.h"

namespace {

// A segment in tenths of a room unit, its end points in a fixed order, so that grids built in
// different ways compare as sets.
using Key = std::tuple<long, long, long, long, long, long>;

Key keyOf(const Segment3& s) {
  auto tenths = [](double v) { return std::lround(v * 10); };
  auto a = std::make_tuple(tenths(s.from.x), tenths(s.from.y), tenths(s.from.z));
  auto b = std::make_tuple(tenths(s.to.x), tenths(s.to.y), tenths(s.to.z));
  if (b < a) std::swap(a, b);
  return std::tuple_cat(a, b);
}

// The grid described wall by wall: on each of the three walls seen from inside, the 11 lines
// running along each of its two axes.
std::set<Key> expectedGrid() {
  std::set<Key> grid;
  for (long k = 0; k <= 10; ++k) {
    grid.insert({k, 10, 0, k, 10, 10});  // front wall (y = 1): verticals
    grid.insert({0, 10, k, 10, 10, k});  // front wall: horizontals
    grid.insert({0, k, 0, 0, k, 10});    // left wall (x = 0): verticals
    grid.insert({0, 0, k, 0, 10, k});    // left wall: horizontals
    grid.insert({k, 0, 0, k, 10, 0});    // floor (z = 0): lines along y
    grid.insert({0, k, 0, 10, k, 0});    // floor: lines along x
  }
  return grid;
}

}  // namespace

TEST(RoomGrid, IsSixtySixLinesOfElevenPerAxisOnTheFrontWallLeftWallAndFloor) {
  const auto segments = roomGridSegments();
  ASSERT_EQ(segments.size(), 66u);
  std::set<Key> drawn;
  for (const Segment3& s : segments) {
    const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y, dz = s.to.z - s.from.z;
    EXPECT_DOUBLE_EQ(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0) << "every line spans the room";
    drawn.insert(keyOf(s));
  }
  EXPECT_EQ(drawn, expectedGrid());
}

struct BoxCase {
  const char* name;
  float a, b, c;
  double halfX, halfY, halfZ;
};

// Test names and failure messages show the case by its name.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class BoundingBox : public testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, BracketsEachCornerAlongItsThreeEdgesOverTheOuterFortyPercent) {
  const BoxCase box = GetParam();
  const auto segments = boundingBoxSegments(box.a, box.b, box.c);
  ASSERT_EQ(segments.size(), 24u);
  const double half[3] = {box.halfX, box.halfY, box.halfZ};
  std::set<std::tuple<int, int, int, int>> cornerAxes;
  for (const Segment3& s : segments) {
    const double from[3] = {s.from.x, s.from.y, s.from.z};
    const double to[3] = {s.to.x, s.to.y, s.to.z};
    int sign[3];
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(std::abs(from[axis]), half[axis], 1e-6) << "starts at a corner";
      sign[axis] = from[axis] > 0 ? 1 : -1;
    }
    int movingAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(to[axis] - from[axis]) < 1e-9) continue;
      EXPECT_EQ(movingAxis, -1) << "runs along one edge";
      movingAxis = axis;
      EXPECT_NEAR(to[axis], 0.6 * from[axis], 1e-6) << "covers the outer 40 %";
    }
    ASSERT_NE(movingAxis, -1);
    cornerAxes.insert({sign[0], sign[1], sign[2], movingAxis});
  }
  EXPECT_EQ(cornerAxes.size(), 24u) << "eight corners, three edges each";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoundingBox,
                         testing::Values(BoxCase{"HeadBoxWithZeroDepth", 0.028f, 0.05f, 0, 0.028,
                                                 0.05, 0.028},
                                         BoxCase{"CubeFromOneSize", 0.1f, 0, 0, 0.1, 0.1, 0.1},
                                         BoxCase{"ThreeSizes", 0.2f, 0.3f, 0.4f, 0.2, 0.3, 0.4}));

TEST(StrokeLetters, DrawFBAndLInsideACapitalBoxAndNothingElse) {
  for (char letter : {'F', 'B', 'L'}) {
    const auto strokes = strokeLetter(letter);
    ASSERT_FALSE(strokes.empty()) << letter;
    float top = 0;
    for (const Segment2& s : strokes) {
      for (float x : {s.x0, s.x1}) EXPECT_TRUE(x >= 0 && x <= 70) << letter;
      for (float y : {s.y0, s.y1}) EXPECT_TRUE(y >= -0.01f && y <= 100.01f) << letter;
      top = std::max({top, s.y0, s.y1});
    }
    EXPECT_FLOAT_EQ(top, 100) << letter << " is a full capital";
  }
  EXPECT_TRUE(strokeLetter('R').empty());
  EXPECT_TRUE(strokeLetter('f').empty());
}

TEST(StrokeLetters, BIsOneClosedOutlineAndLHasTwoFreeEnds) {
  // Stroke ends that no other stroke meets: the bowls of a B join its stem and bar.
  auto openEnds = [](char letter) {
    const auto strokes = strokeLetter(letter);
    std::vector<std::pair<float, float>> ends;
    for (const Segment2& s : strokes) {
      ends.push_back({s.x0, s.y0});
      ends.push_back({s.x1, s.y1});
    }
    int open = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
      int meeting = 0;
      for (size_t j = 0; j < ends.size(); ++j)
        if (i != j && std::abs(ends[i].first - ends[j].first) < 0.01f &&
            std::abs(ends[i].second - ends[j].second) < 0.01f)
          ++meeting;
      if (meeting == 0) ++open;
    }
    return open;
  };
  EXPECT_EQ(openEnds('B'), 0);
  EXPECT_EQ(openEnds('L'), 2);
}
