// The sigma filter engine of the pyramid noise reduction: the LCC
// transform both ways with its rounding and limits, the star window, the
// filter rule on small planes, the parameter check and the 3-D tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "C3DLutT.h"
#include "CSnowflake.h"
#include "CUSpace.h"
#include "temp_dir.h"

namespace pnr_engine_test {

using Samples = std::vector<std::int16_t>;

struct Lcc {
  std::int16_t l, gm, ill;
};

Lcc toLcc(std::int16_t r, std::int16_t g, std::int16_t b) {
  Lcc out{};
  CUSpace().RGBToLCC(&r, &g, &b, &out.l, &out.gm, &out.ill, 1, 1);
  return out;
}

TEST(CUSpace, RoundsHalvesAwayFromZeroAndComesBackWithinTheCodeRange) {
  const struct {
    std::int16_t r, g, b;
    Lcc lcc;
    std::int16_t backR, backG, backB;
  } cases[] = {
      // A neutral pixel comes back with G one higher.
      {100, 100, 100, {100, 0, 0}, 100, 101, 100},
      {0, 4095, 0, {1365, 2048, 0}, 0, 4095, 0},
      {0, 0, 0, {0, 0, 0}, 0, 1, 0},
      // Negative sums round away from zero: S = -2, T = -4, U = -2; the
      // way back is held to the code range.
      {1, -2, -1, {-1, -1, -1}, 1, 0, 0},
      {4095, 0, 4095, {2730, -2048, 0}, 4095, 0, 4095},
  };
  for (const auto &c : cases) {
    const Lcc lcc = toLcc(c.r, c.g, c.b);
    EXPECT_EQ(lcc.l, c.lcc.l) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(lcc.gm, c.lcc.gm);
    EXPECT_EQ(lcc.ill, c.lcc.ill);
    std::int16_t r = 0, g = 0, b = 0;
    CUSpace().LCCToRGB(&r, &g, &b, &lcc.l, &lcc.gm, &lcc.ill, 1, 1);
    EXPECT_EQ(r, c.backR);
    EXPECT_EQ(g, c.backG);
    EXPECT_EQ(b, c.backB);
  }
}

TEST(CUSpace, ChecksArgumentsInOrder) {
  std::int16_t p[1] = {0};
  const struct {
    int missing;  // the plane left out, -1 none
    std::int32_t width, height;
    const char *message;
  } cases[] = {{0, 1, 1, "pRed = NULL"}, {1, 1, 1, "pGrn = NULL"}, {2, 1, 1, "pBlu = NULL"},
               {3, 1, 1, "pLum = NULL"}, {4, 0, 0, "pGM = NULL"},  {5, 1, 1, "pIll = NULL"},
               {-1, 0, 0, "iWidth <= 0"}, {-1, 1, -1, "iHeight <= 0"}};
  for (const auto &c : cases) {
    std::int16_t *planes[6] = {p, p, p, p, p, p};
    if (c.missing >= 0) planes[c.missing] = nullptr;
    for (const bool toLcc : {true, false}) {
      std::string thrown;
      try {
        if (toLcc)
          CUSpace().RGBToLCC(planes[0], planes[1], planes[2], planes[3], planes[4], planes[5], c.width, c.height);
        else
          CUSpace().LCCToRGB(planes[0], planes[1], planes[2], planes[3], planes[4], planes[5], c.width, c.height);
      } catch (const char *text) {
        thrown = text;
      }
      EXPECT_EQ(thrown, std::string(toLcc ? "CUSpace::RGBToLCC " : "CUSpace::LCCToRGB ") + c.message);
    }
  }
}

TEST(CSnowflake, WindowOffsetsAreTheDiagonalsTheCentreRowAndColumn) {
  Samples plane(100, 0);
  const Samples sigma{1};
  // Offsets in (row, column) of a 10-sample line.
  const CSnowflake five(5, 1, 10, sigma.data(), 1, plane.data());
  ASSERT_EQ(five.offsetCount(), 17);
  const std::vector<std::int32_t> expected{0,  2,  4,  11, 12, 13, 20, 21, 23,
                                           24, 31, 32, 33, 40, 42, 44, 22};
  for (std::int32_t i = 0; i < 17; ++i) EXPECT_EQ(five.offset(i), expected[i]) << i;
  EXPECT_EQ(five.centerOffset(), 22);
  // Window 3: the whole 3 x 3 square, the centre last.
  const CSnowflake three(3, 1, 10, sigma.data(), 1, plane.data());
  std::vector<std::int32_t> square;
  for (std::int32_t i = 0; i < three.offsetCount(); ++i) square.push_back(three.offset(i));
  EXPECT_EQ(square, (std::vector<std::int32_t>{0, 1, 2, 10, 12, 20, 21, 22, 11}));
  // A pixel stride of 3 spreads the columns.
  const CSnowflake strided(3, 3, 30, sigma.data(), 1, plane.data());
  EXPECT_EQ(strided.offset(2), 6);
  EXPECT_EQ(strided.centerOffset(), 33);
}

// A 5 x 5 plane of `background` with chosen samples, filtered at its one
// window position with a constant sigma table.
std::int16_t filterOneWindow(std::int16_t centre, std::int16_t sigmaValue,
                             const std::vector<std::pair<std::int32_t, std::int16_t>> &samples,
                             std::int16_t background) {
  Samples plane(25, background);
  plane[12] = centre;
  for (const auto &s : samples) plane[s.first] = s.second;
  const Samples sigma(4096, sigmaValue);
  CSnowflake filter(5, 1, 5, sigma.data(), 4096, plane.data());
  filter.filter8();
  return plane[0];
}

TEST(CSnowflake, MeanOfTheSamplesWithinSigma) {
  // Centre 10, sigma 3: 11, 12 and 13 count, 100 and the far background
  // do not: (10 + 11 + 12 + 13 + 2) / 4 = 12.
  EXPECT_EQ(filterOneWindow(10, 3, {{0, 11}, {2, 12}, {4, 13}, {6, 100}}, 1000), 12);
  // A sum of -10 over 4 samples rounds away from zero to -3.
  EXPECT_EQ(filterOneWindow(-1, 3, {{0, -2}, {2, -3}, {4, -4}}, 1000), -3);
  // Sigma 0 or below copies the centre.
  EXPECT_EQ(filterOneWindow(10, 0, {{0, 10}}, 10), 10);
  EXPECT_EQ(filterOneWindow(10, -4, {{0, 11}}, 11), 10);
  // Samples outside the star (here offset 1) never count.
  EXPECT_EQ(filterOneWindow(10, 5, {{1, 12}}, 1000), 10);
  // Differences are taken in 16 bits: 32767 - (-32768) wraps to -1 and
  // counts, 0 - (-32768) wraps to -32768 and does not: (-1 - 1) / 2.
  EXPECT_EQ(filterOneWindow(-32768, 1, {{0, 32767}}, 0), -1);
}

TEST(CSnowflake, SigmaIndexedByTheCentreValueHeldInsideTheTable) {
  // Sigma 0 at every value but the last entry: a negative centre reads
  // entry 0, one past the table its last entry.
  Samples sigma(8, 0);
  sigma[7] = 50;
  const auto filterAt = [&](std::int16_t centre) {
    Samples plane(9, static_cast<std::int16_t>(centre + 2));
    plane[4] = centre;
    CSnowflake filter(3, 1, 3, sigma.data(), 8, plane.data());
    filter.filter8();
    return plane[0];
  };
  EXPECT_EQ(filterAt(-5), -5);
  EXPECT_EQ(filterAt(3), 3);
  // (100 + 8 x 102 + 4) / 9 = 102.
  EXPECT_EQ(filterAt(100), 102);
}

TEST(CSnowflake, RowsWriteTheTopLeftCornerInRasterOrder) {
  // A 7 x 7 plane: 3 x 3 windows at 5 positions per row, 5 rows.
  Samples plane(49);
  for (std::int32_t i = 0; i < 49; ++i) plane[i] = static_cast<std::int16_t>((i * 37) % 11);
  const Samples original = plane;
  const Samples sigma(4096, 3);
  CSnowflake filter(3, 1, 7, sigma.data(), 4096, plane.data());
  for (std::int32_t y = 0; y < 5; ++y) {
    filter.filterRow(5);
    filter.advance(2);
  }
  for (std::int32_t y = 0; y < 5; ++y)
    for (std::int32_t x = 0; x < 5; ++x) {
      const std::int32_t v = original[(y + 1) * 7 + x + 1];
      std::int32_t sum = 0, count = 0;
      for (std::int32_t dy = 0; dy < 3; ++dy)
        for (std::int32_t dx = 0; dx < 3; ++dx) {
          const std::int32_t d = original[(y + dy) * 7 + x + dx];
          if (d - v <= 3 && v - d <= 3) sum += d, ++count;
        }
      EXPECT_EQ(plane[y * 7 + x], (sum + count / 2) / count) << x << "," << y;
    }
  // The last two rows and columns are not produced.
  for (std::int32_t i = 0; i < 7; ++i) EXPECT_EQ(plane[6 * 7 + i], original[6 * 7 + i]);
}

TEST(CSnowflake, ParameterProblemsAreRecordedInOrderAndRefused) {
  std::int16_t data[4] = {0};
  const Samples sigma{1};
  const struct {
    std::int16_t window;
    std::int32_t pixel, line;
    const std::int16_t *sigma;
    std::int32_t count;
    std::int16_t *data;
    const char *error;
  } cases[] = {
      {0, 1, 4, nullptr, 0, nullptr, "Invalid filter8a window size."},
      {5, 1, 4, sigma.data(), 1, data, "Invalid filter8a window size."},
      {3, 2, 4, sigma.data(), 1, data, "Invalid filter8a window size."},
      {3, 0, 4, sigma.data(), 1, data, "Invalid filter8a window size."},
      {3, 1, 4, nullptr, 0, nullptr, "Invalid aSigma pointer."},
      {3, 1, 4, sigma.data(), 0, nullptr, "Invalid aSigma array length."},
      {3, 1, 4, sigma.data(), 1, nullptr, "Invalid buffer pointer."},
      {3, 1, 4, sigma.data(), 1, data, ""},
  };
  for (const auto &c : cases) {
    CSnowflake filter(c.window, c.pixel, c.line, c.sigma, c.count, c.data);
    EXPECT_EQ(filter.error(), c.error);
    if (filter.error().empty()) continue;
    std::string thrown;
    try {
      filter.filter8();
    } catch (const char *text) {
      thrown = text;
    }
    EXPECT_EQ(thrown, c.error);
  }
  const C3DLutT<short> cube;
  CSnowflake lcc(nullptr, data, data, data, data, data, 4, 1, 3, cube, cube, cube, true, true);
  EXPECT_EQ(lcc.error(), "Invalid buffer pointer.");
}

// The whole dump of a 3 x 3 table-form filter.
const char *const kDumpOf3x3 =
    "m_windowSize 3\nm_pixStride 1\nm_lineStride 3\nm_centerOffset 4\nm_nOffset 9\nm_sError \nm_iMode 0\n"
    "m_iWidth 0\nm_iHeight 0\nm_bLum 0\nm_bChr 0\nm_nOffset 9\nm_aOffset[0] 0\nm_aOffset[1] 1\n"
    "m_aOffset[2] 2\nm_aOffset[3] 3\nm_aOffset[4] 5\nm_aOffset[5] 6\nm_aOffset[6] 7\nm_aOffset[7] 8\n"
    "m_aOffset[8] 4\nm_nSigma 2\nm_aSigma[0] 4\nm_aSigma[1] 5\n";

TEST(CSnowflake, ParameterDump) {
  const Samples sigma{4, 5};
  std::int16_t data[9] = {0};
  const CSnowflake filter(3, 1, 3, sigma.data(), 2, data);
  std::ostringstream text;
  filter.writeParameters(text);
  EXPECT_EQ(text.str(), kDumpOf3x3);
}

std::string contentOf(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The table form leaves its dump in "release/Parameters.txt" of the working
// folder, over what was there; without that folder it writes nothing and
// filters all the same; the LCC form writes none.
TEST(CSnowflake, TheTableFormWritesItsDumpIntoTheWorkingFoldersReleaseFolder) {
  const korvel::testing::TempDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const Samples sigma{4, 5};
  std::int16_t data[9] = {0};

  { const CSnowflake filter(3, 1, 3, sigma.data(), 2, data); }
  EXPECT_FALSE(std::filesystem::exists(dir / "release")) << "no folder is made";

  dir.write("release/Parameters.txt", std::string(4096, 'x'));
  { const CSnowflake filter(3, 1, 3, sigma.data(), 2, data); }
  EXPECT_EQ(contentOf(dir / "release/Parameters.txt"), kDumpOf3x3);

  std::filesystem::remove(dir / "release/Parameters.txt");
  const C3DLutT<short> cube;
  Samples planes(4 * 3, 0);
  CSnowflake lcc(planes.data(), planes.data(), planes.data(), planes.data(), planes.data(), planes.data(), 4, 1, 3,
                 cube, cube, cube, true, true);
  EXPECT_FALSE(std::filesystem::exists(dir / "release/Parameters.txt"));

  // A folder in the file's place: the filter is made and filters.
  std::filesystem::create_directory(dir / "release/Parameters.txt");
  std::int16_t flat[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  CSnowflake filter(3, 1, 3, sigma.data(), 2, flat);
  EXPECT_EQ(filter.error(), "");
  filter.filter8();
  EXPECT_EQ(flat[0], 7);
  std::filesystem::current_path(previous);
}

TEST(CSnowflake, LccFormFiltersEachPlaneWithItsCubesSigma) {
  // 6 x 5 planes, window 3: 4 positions in 3 rows. The lookup planes hold
  // one RGB value, so each cube answers one node.
  const std::int32_t width = 6, height = 5;
  const Samples red(width * height, 300), green(width * height, 600), blue(width * height, 4095);
  Samples planes[3];
  for (std::int32_t p = 0; p < 3; ++p) {
    planes[p].resize(width * height);
    for (std::int32_t i = 0; i < width * height; ++i) planes[p][i] = static_cast<std::int16_t>((i * 7 + p) % 9);
  }
  const Samples original[3] = {planes[0], planes[1], planes[2]};
  C3DLutT<short> cubes[3];
  for (auto &cube : cubes) cube.Init(17, 17, 17);
  // Node (300 / 256, 600 / 256, 4095 / 256) = (1, 2, 15).
  cubes[0].setValue(1, 2, 15, 0);
  cubes[1].setValue(1, 2, 15, 100);
  cubes[2].setValue(1, 2, 15, 2);
  CSnowflake filter(red.data(), green.data(), blue.data(), planes[0].data(), planes[1].data(), planes[2].data(),
                    width, height - 2, 3, cubes[0], cubes[1], cubes[2], true, true);
  EXPECT_EQ(filter.error(), "");
  filter.LccMode();
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 4; ++x) {
      const std::int32_t at = y * width + x;
      // Sigma 0: L keeps its centre.
      EXPECT_EQ(planes[0][at], original[0][at + width + 1]);
      // Sigma 100: the mean of the whole window.
      std::int32_t sum = 0;
      for (std::int32_t dy = 0; dy < 3; ++dy)
        for (std::int32_t dx = 0; dx < 3; ++dx) sum += original[1][at + dy * width + dx];
      EXPECT_EQ(planes[1][at], (sum + 4) / 9);
    }
}

TEST(C3DLutT, NodesStepAndHeldLookups) {
  C3DLutT<float> cube;
  cube.Init(17, 17, 17);
  EXPECT_EQ(cube.step[0], 256);
  EXPECT_EQ(cube.size[2], 17);
  EXPECT_EQ(cube.values().size(), 17u * 17u * 17u);
  cube.setValue(16, 0, 3, 2.5f);
  EXPECT_EQ(cube.value(16, 0, 3), 2.5f);
  EXPECT_EQ(cube.valueAtCodes(4096, -7, 3 * 256 + 255), 2.5f);
  EXPECT_EQ(cube.valueAtCodes(4095, 0, 768), 0.0f);
  EXPECT_EQ(cube.valueAtCodes(30000, 0, 768), 2.5f);
  const C3DLutT<float> copy = cube;
  cube.setValue(16, 0, 3, 1.0f);
  EXPECT_EQ(copy.value(16, 0, 3), 2.5f) << "copies are deep";
  C3DLutT<short> two;
  two.Init(2, 3, 257);
  EXPECT_EQ(two.step[0], 4096);
  EXPECT_EQ(two.step[1], 2048);
  EXPECT_EQ(two.step[2], 16);
  for (const std::int32_t n : {0, 1, -3}) {
    std::string thrown;
    try {
      C3DLutT<short>().Init(n, 5, 5);
    } catch (const char *text) {
      thrown = text;
    }
    EXPECT_EQ(thrown, "EXCEPTION in C3DLutT<T>::Init") << n;
  }
}

}  // namespace pnr_engine_test
