#include "IrisEdgeMap.h"
#include "IrisTestPictures.h"
#include "RE_Parameters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using IrisTestPictures::filledPlane;

// A picture whose red plane is given by a function of the 0-based position.
template <class T, class F>
std::unique_ptr<JImage<T>> redPicture(std::int32_t width, std::int32_t height, F red) {
  std::unique_ptr<JImage<T>> image(JImage<T>::create("red", width, height, 3, 255));
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      image->at(x + 1, y + 1, 1) = static_cast<T>(red(x, y));
      image->at(x + 1, y + 1, 2) = 0;
      image->at(x + 1, y + 1, 3) = 0;
    }
  return image;
}

std::int32_t edgeCount(const IemTPlane<std::int16_t> &plane) {
  std::int32_t n = 0;
  for (std::int32_t r = 0; r < plane.getRows(); ++r)
    for (std::int32_t c = 0; c < plane.getCols(); ++c) n += plane.getRow(r)[c] >= 0 ? 1 : 0;
  return n;
}

TEST(IrisEdgeMapTest, StepEdgesGiveTheirDirections) {
  RE_Parameters parameters;
  parameters.Iris_minimumEdgePixels = 1;
  const auto vertical = redPicture<std::uint8_t>(20, 20, [](int x, int) { return x < 10 ? 50 : 200; });
  IemTPlane<std::int16_t> d, m;
  const HPoint origin = Iris_Edge_Map(d, m, *vertical, 0.6f, HPoint(2, 2, 1), HPoint(17, 17, 1), parameters);
  EXPECT_EQ(origin.x, 2.0f);
  EXPECT_EQ(origin.y, 2.0f);
  ASSERT_EQ(d.getCols(), 16);
  // Picture columns 9 and 10 border the step: window columns 7 and 8.
  for (int r = 0; r < d.getRows(); ++r) {
    EXPECT_EQ(d.getRow(r)[7], 471);
    EXPECT_EQ(d.getRow(r)[8], 471);
    EXPECT_EQ(d.getRow(r)[3], -1);
    EXPECT_EQ(m.getRow(r)[3], -1);
    EXPECT_EQ(m.getRow(r)[7], (150 * 4) / 6);
  }
  const auto horizontal = redPicture<std::int16_t>(20, 20, [](int, int y) { return y < 10 ? 200 : 50; });
  Iris_Edge_Map(d, m, *horizontal, 0.6f, HPoint(2, 2, 1), HPoint(17, 17, 1), parameters);
  EXPECT_EQ(d.getRow(7)[5], 314);
  EXPECT_EQ(d.getRow(8)[5], 314);
}

TEST(IrisEdgeMapTest, WindowIsClampedInsideThePicture) {
  RE_Parameters parameters;
  const auto flat = redPicture<std::uint8_t>(30, 20, [](int, int) { return 90; });
  IemTPlane<std::int16_t> d, m;
  const HPoint origin = Iris_Edge_Map(d, m, *flat, 0.6f, HPoint(-5.5f, -3, 1), HPoint(40, 40, 1), parameters);
  EXPECT_EQ(origin.x, 1.0f);
  EXPECT_EQ(origin.y, 1.0f);
  EXPECT_EQ(d.getCols(), 28);  // columns 1 .. width - 2
  EXPECT_EQ(d.getRows(), 18);
  // Uniform red: G is 0, so no pass and no edge; the zero magnitudes are
  // not below G and stay.
  EXPECT_EQ(edgeCount(d), 0);
  EXPECT_EQ(m.getRow(3)[3], 0);
}

TEST(IrisEdgeMapTest, EmptyWindowGivesPlanesWithoutEdges) {
  RE_Parameters parameters;
  const auto flat = redPicture<std::uint8_t>(30, 20, [](int, int) { return 90; });
  IemTPlane<std::int16_t> d, m;
  Iris_Edge_Map(d, m, *flat, 0.6f, HPoint(50, 50, 1), HPoint(60, 60, 1), parameters);
  EXPECT_EQ(edgeCount(d), 0);
  Iris_Edge_Map(d, m, *flat, 0.6f, HPoint(10, 10, 1), HPoint(5, 5, 1), parameters);
  EXPECT_EQ(edgeCount(d), 0);
}

// Red spans 100 code values: G starts at trunc(100 * 28 / 255) = 10 and
// drops to 7, 5, then stops. A weak step of magnitude 6 appears only once
// the threshold is 5, and the magnitudes are cut at the reduced 3.
TEST(IrisEdgeMapTest, ThresholdDropsUntilEnoughEdges) {
  RE_Parameters parameters;
  parameters.Iris_minimumEdgePixels = 5000;  // never reached
  const auto picture = redPicture<std::uint8_t>(40, 40, [](int x, int y) {
    if (y == 10) return x < 20 ? 0 : 100;  // sets the 0.5 % and 99.5 % points
    return x < 20 ? 40 : 49;              // gradient 9 * 4 / 6 = 6
  });
  IemTPlane<std::int16_t> d, m;
  Iris_Edge_Map(d, m, *picture, 0.6f, HPoint(1, 10, 1), HPoint(38, 38, 1), parameters);
  EXPECT_EQ(d.getRow(5)[18], 471);
  EXPECT_EQ(m.getRow(5)[18], 6);
  EXPECT_EQ(d.getRow(5)[5], -1);
  // Magnitude 4 survives the cut at 3 but is below the last pass's 5.
  const auto weaker = redPicture<std::uint8_t>(40, 40, [](int x, int y) {
    if (y == 10) return x < 20 ? 0 : 100;
    return x < 20 ? 40 : 46;  // gradient 6 * 4 / 6 = 4
  });
  Iris_Edge_Map(d, m, *weaker, 0.6f, HPoint(1, 10, 1), HPoint(38, 38, 1), parameters);
  EXPECT_EQ(d.getRow(5)[18], -1);
  EXPECT_EQ(m.getRow(5)[18], 4);
}

TEST(IrisEdgeMapTest, IsEven) {
  EXPECT_EQ(Is_Even(0), 1);
  EXPECT_EQ(Is_Even(3), 0);
  EXPECT_EQ(Is_Even(-4), 1);
}

struct ComponentCase {
  const char *name;
  std::int32_t rows, cols;
  std::vector<std::pair<int, int>> pixels;
  bool kept;
};

TEST(FilterEdgeComponentsTest, RemovesSpecksAndCompactBlobs) {
  std::vector<std::pair<int, int>> block, line5, four;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) block.emplace_back(5 + r, 5 + c);
  for (int i = 0; i < 5; ++i) line5.emplace_back(2, 2 + i);
  for (int i = 0; i < 4; ++i) four.emplace_back(2 + i, 2 + i);  // diagonal: 8-connected
  const ComponentCase cases[] = {
      {"single", 20, 20, {{4, 4}}, false},
      {"four", 20, 20, four, false},
      {"line5", 20, 20, line5, true},
      {"block", 20, 20, block, false},
      // 9 pixels are at least 15 % of a 6 x 6 window (trunc(5.9) = 5).
      {"blockInSmallWindow", 6, 6, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}, true},
  };
  for (const ComponentCase &k : cases) {
    IemTPlane<std::int16_t> plane = filledPlane(k.rows, k.cols, -1);
    for (const auto &[r, c] : k.pixels) plane.getRow(r)[c] = 100;
    Filter_Edge_Components(plane, 4, 0.5);
    EXPECT_EQ(edgeCount(plane), k.kept ? static_cast<std::int32_t>(k.pixels.size()) : 0) << k.name;
  }
}

// Far more than 4999 components in one window: all of them are judged.
TEST(FilterEdgeComponentsTest, ManyComponentsAreAllHandled) {
  IemTPlane<std::int16_t> plane = filledPlane(200, 200, -1);
  for (int r = 0; r < 190; r += 2)
    for (int c = 0; c < 200; c += 2) plane.getRow(r)[c] = 10;  // 9500 specks
  for (int c = 0; c < 7; ++c) plane.getRow(199)[c] = 10;         // one line that stays
  Filter_Edge_Components(plane, 4, 0.5);
  EXPECT_EQ(edgeCount(plane), 7);
}

TEST(ThinEdgesTest, KeepsLocalMaximaAcrossTheEdge) {
  IemTPlane<std::int16_t> d = filledPlane(5, 7, -1);
  IemTPlane<std::int16_t> m = filledPlane(5, 7, -1);
  // A vertical edge (direction 471, compared left and right) three wide.
  const std::int16_t mags[] = {5, 9, 7};
  for (int r = 0; r < 5; ++r)
    for (int i = 0; i < 3; ++i) {
      d.getRow(r)[2 + i] = 471;
      m.getRow(r)[2 + i] = mags[i];
    }
  Thin_Edges(d, m, 1);
  for (int r = 1; r < 4; ++r) {
    EXPECT_EQ(d.getRow(r)[2], -1);
    EXPECT_EQ(d.getRow(r)[3], 471);
    EXPECT_EQ(d.getRow(r)[4], -1);
  }
  // The outer rows are left as they are.
  EXPECT_EQ(d.getRow(0)[2], 471);
}

TEST(ThinEdgesTest, PlateauAndDiagonalSteps) {
  IemTPlane<std::int16_t> d = filledPlane(5, 5, -1);
  IemTPlane<std::int16_t> m = filledPlane(5, 5, -1);
  // Horizontal edge (direction 0: rows above and below) with a plateau.
  d.getRow(2)[2] = 0;
  m.getRow(1)[2] = 8;
  m.getRow(2)[2] = 8;
  Thin_Edges(d, m, 1);
  EXPECT_EQ(d.getRow(2)[2], 0);
  // Direction 80 compares up-right and down-left only.
  d.getRow(2)[2] = 80;
  m.getRow(1)[2] = 20;  // straight above: ignored
  m.getRow(3)[1] = 9;   // down-left
  Thin_Edges(d, m, 1);
  EXPECT_EQ(d.getRow(2)[2], -1);
  // Direction 400 folds to 86, the same pair.
  d.getRow(2)[2] = 400;
  m.getRow(3)[1] = 8;
  m.getRow(1)[3] = 7;
  Thin_Edges(d, m, 1);
  EXPECT_EQ(d.getRow(2)[2], 400);
}

}  // namespace
