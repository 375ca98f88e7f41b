// Three-dimensional look-up tables: the reader (whole and damaged files,
// generated here), clamped trilinear evaluation on uneven grids, and the
// application to three-plane images.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Iem3DLutIO.h"
#include "IemError.h"
#include "IemTImage.h"
#include "temp_dir.h"

namespace iem_3d_lut_test {

using korvel::testing::TempDir;

// output = x1 + 2 x2 + 4 x3 on the unit cube.
const char *const kUnitCube =
    "2 2 2 1 99\n"
    "0 1\n"
    "0, 1\n"
    "0 1\n"
    "0 1\n2 3\n4 5\n6 7\n";

// A table of `outputs` channels, each a linear function of the inputs
// (channel c: (c + 1) x1 + x2 - x3 / 2), on the given coordinates of every
// axis; linear functions interpolate exactly.
std::string linearTable(const std::vector<double> &axis, int outputs) {
  std::ostringstream text;
  text.precision(17);
  const std::size_t n = axis.size();
  text << n << " " << n << " " << n << " " << outputs << "\n";
  for (int line = 0; line < 3; ++line) {
    for (double c : axis) text << c << " ";
    text << "\n";
  }
  for (int ch = 0; ch < outputs; ++ch)
    for (double x3 : axis)
      for (double x2 : axis) {
        for (double x1 : axis) text << (ch + 1) * x1 + x2 - x3 / 2 << " ";
        text << "\n";
      }
  return text.str();
}

double evaluated(const Iem3DLut &lut, double x1, double x2, double x3, int channel = 0) {
  std::vector<double> out(static_cast<std::size_t>(lut.getBody()->getOutputs()));
  lut.getBody()->evaluate(x1, x2, x3, out.data());
  return out[static_cast<std::size_t>(channel)];
}

TEST(Iem3DLut, UnitCubeInterpolatesAndClamps) {
  TempDir dir;
  const Iem3DLut lut = iemRead3DLut(dir.write("cube.3dlut", kUnitCube).string());
  EXPECT_EQ(lut.getBody()->getOutputs(), 1);
  EXPECT_EQ(evaluated(lut, 0.5, 0.5, 0.5), 3.5);
  EXPECT_EQ(evaluated(lut, 2, -1, 0.25), 2.0);
  EXPECT_EQ(evaluated(lut, 1, 1, 1), 7.0);  // the last cell with fraction 1
  EXPECT_EQ(evaluated(lut, 0, 0, 0), 0.0);
}

TEST(Iem3DLut, UnevenAxesFindTheirCells) {
  TempDir dir;
  const Iem3DLut lut = iemRead3DLut(dir.write("uneven.3dlut", linearTable({0, 16, 64, 255}, 1)).string());
  EXPECT_DOUBLE_EQ(evaluated(lut, 40, 0, 0), 40.0);  // cell 1, fraction 0.5
  EXPECT_DOUBLE_EQ(evaluated(lut, 255, 16, 64), 255 + 16 - 32.0);
  EXPECT_DOUBLE_EQ(evaluated(lut, 300, -5, 1000), 255 + 0 - 127.5);
}

TEST(Iem3DLut, AppliesToThreePlaneImagesInTheirElementType) {
  std::vector<double> axis;
  for (int i = 0; i < 9; ++i) axis.push_back(i * 1000.0 - 2000.0);
  TempDir dir;
  const Iem3DLut lut = iemRead3DLut(dir.write("linear.3dlut", linearTable(axis, 3)).string());
  IemTImage<short> image(3, 2, 3);
  const short samples[3][6] = {{0, 100, -100, 3000, 6000, -2000}, {5, 7, 9, 11, 13, 15}, {0, 1, 2, 3, 4, 5}};
  for (int p = 0; p < 3; ++p) std::copy(samples[p], samples[p] + 6, image.getTPlane(p).getData());
  const IemTImage<short> out = lut.apply(image);
  EXPECT_EQ(out.getNumPlanes(), 3);
  EXPECT_EQ(out.getRows(), 2);
  EXPECT_EQ(out.getCols(), 3);
  for (int ch = 0; ch < 3; ++ch)
    for (int i = 0; i < 6; ++i) {
      const double expected = (ch + 1) * samples[0][i] + samples[1][i] - samples[2][i] / 2.0;
      EXPECT_EQ(out.getTPlane(ch).getData()[i], static_cast<short>(std::trunc(expected))) << ch << " " << i;
    }
}

TEST(Iem3DLut, ByteOutputsAreClampedAndTruncated) {
  // output = x1 on a grid of 0 and 1: the input byte itself after clamping
  // to the grid, scaled by the table values below.
  TempDir dir;
  const char *const text = "2 2 2 1\n0 1\n0 1\n0 1\n0 255.9\n0 255.9\n300 300\n-3 -3\n";
  const Iem3DLut lut = iemRead3DLut(dir.write("bytes.3dlut", text).string());
  IemTImage<unsigned char> image(3, 1, 4);
  const unsigned char planes[3][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}};
  for (int p = 0; p < 3; ++p) std::copy(planes[p], planes[p] + 4, image.getTPlane(p).getData());
  image.getTPlane(1).getData()[3] = 1;
  image.getTPlane(2).getData()[3] = 1;
  const IemTImage<unsigned char> out = lut.apply(image);
  EXPECT_EQ(std::vector<int>(out.getTPlane(0).getData(), out.getTPlane(0).getData() + 4),
            (std::vector<int>{255, 0, 255, 0}));
}

TEST(Iem3DLut, ApplicationChecksItsInput) {
  TempDir dir;
  const Iem3DLut lut = iemRead3DLut(dir.write("cube.3dlut", kUnitCube).string());
  for (const int planes : {2, 4}) {
    try {
      lut.apply(IemImage(IemFloat, planes, 2, 2));
      ADD_FAILURE() << "no error for " << planes;
    } catch (const IemError &error) {
      EXPECT_EQ(&error.getErrorType(), &IemErrDepthMismatch);
      EXPECT_NE(std::string(error.getMessage()).find("  User text: input has " + std::to_string(planes) +
                                                     " channels, must be 3\n"),
                std::string::npos);
    }
  }
  EXPECT_THROW(lut.apply(IemImage(IemFloat, 3, 0, 2)), IemError);
  IemTImage<float> nan(3, 1, 1);
  for (int p = 0; p < 3; ++p) nan.getTPlane(p).getData()[0] = NAN;
  EXPECT_TRUE(std::isnan(IemTImage<float>(lut.apply(nan)).getTPlane(0).getData()[0]));
  IemTImage<unsigned char> bytes(3, 1, 1);
  static_cast<IemTImageData<unsigned char> *>(bytes.getBody())->fill(1.0);
  EXPECT_EQ(IemTImage<unsigned char>(lut.apply(bytes)).getTPlane(0).getData()[0], 7);
}

TEST(Iem3DLut, DamagedFilesFailWithTheReadersTexts) {
  TempDir dir;
  struct Case {
    const char *name, *content, *text;
  };
  const Case cases[] = {
      {"empty", "", "Problem reading 3dlut "},
      {"short header", "2 2 2\n0 1\n", "Problem reading 3dlut "},
      {"one node", "1 2 2 1\n0\n0 1\n0 1\n0\n0\n0\n0\n", "Problem reading 3dlut "},
      {"huge", "32768 2 2 1\n", "Problem reading 3dlut "},
      {"no output", "2 2 2 0\n", "Problem reading 3dlut "},
      {"too large", "32767 32767 32767 3\n", "Problem reading 3dlut "},
      {"ends after line 3", "2 2 2 1\n0 1\n0 1\n", "Problem reading tables coordinates from 3dlut "},
      {"short coordinates", "2 2 2 1\n0 1\n0\n0 1\n0 1\n2 3\n4 5\n6 7\n",
       "Problem reading tables coordinates from 3dlut "},
      {"equal coordinates", "2 2 2 1\n0 1\n1 1\n0 1\n0 1\n2 3\n4 5\n6 7\n",
       "Problem reading tables coordinates from 3dlut "},
      {"few table lines", "2 2 2 1\n0 1\n0 1\n0 1\n0 1\n2 3\n", "Problem reading tables values from 3dlut "},
      {"short table line", "2 2 2 1\n0 1\n0 1\n0 1\n0 1\n2\n4 5\n6 7\n", "Problem reading tables values from 3dlut "},
  };
  for (const Case &c : cases) {
    const std::string path = dir.write(c.name, c.content).string();
    try {
      iemRead3DLut(path);
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const IemError &error) {
      EXPECT_EQ(error.getErrorType().getId(), 8) << c.name;
      EXPECT_STREQ(error.getFileName(), "Iem3DLutIO");
      EXPECT_NE(std::string(error.getMessage()).find("  User text: " + std::string(c.text) + path + "\n"),
                std::string::npos)
          << c.name << "\n" << error.getMessage();
    }
  }
  const std::string missing = (dir / "missing.3dlut").string();
  try {
    iemRead3DLut(missing);
    ADD_FAILURE() << "no error for a missing file";
  } catch (const IemError &error) {
    EXPECT_NE(std::string(error.getMessage()).find("Problem opening 3dlut " + missing), std::string::npos);
  }
}

TEST(Iem3DLut, BuiltTablesCheckTheirArrays) {
  EXPECT_THROW(Iem3DLut(1, 2, 2, 1, new double[1], new double[2], new double[2], new double[4]), IemError);
  double *decreasing = new double[2]{1, 0};
  EXPECT_THROW(Iem3DLut(2, 2, 2, 1, new double[2]{0, 1}, decreasing, new double[2]{0, 1}, new double[8]()),
               IemError);
  EXPECT_NO_THROW(Iem3DLut(2, 2, 2, 1, new double[2]{0, 1}, new double[2]{0, 1}, new double[2]{0, 1}, new double[8]()));
}

}  // namespace iem_3d_lut_test
