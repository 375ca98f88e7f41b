// Small data files for the red-eye parameter set's tests: eye template
// TIFFs, colour tables, cluster models, LVQ data and a face training folder,
// and a parameter file that names them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../faceverify/tests/FDTrainingFiles.h"
#include "JTIFF.h"
#include "temp_dir.h"

namespace re_fixtures {

// A 16-bit TIFF of `planes` samples per pixel (1 or 3) whose sample at
// (x, y, plane), from 1, is value(x, y, plane).
inline bool writeTemplateTiff(const std::filesystem::path &path, int width, int height, int planes,
                              const std::function<std::uint16_t(int, int, int)> &value, char byteOrder = 'M') {
  std::vector<unsigned char> bytes;
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x)
      for (int p = 1; p <= planes; ++p) {
        const std::uint16_t v = value(x, y, p);
        const unsigned char hi = static_cast<unsigned char>(v >> 8), lo = static_cast<unsigned char>(v & 0xFF);
        bytes.push_back(byteOrder == 'M' ? hi : lo);
        bytes.push_back(byteOrder == 'M' ? lo : hi);
      }
  JTIFF out;
  out.byteOrder = byteOrder;
  out.imageWidth = static_cast<std::uint32_t>(width);
  out.imageLength = static_cast<std::uint32_t>(height);
  out.bitsPerSample = 16;
  out.samplesPerPixel = static_cast<std::uint32_t>(planes);
  out.maxSampleValue = 65535;
  if (!out.openWrite(path.string().c_str()) || !out.writeTags() || !out.writeData(bytes.data(), bytes.size()))
    return false;
  out.close();
  return true;
}

// A dark eye pair on a lighter band: two discs of radius h/4 at a third and
// two thirds of the width, in plane 2 (planes 1 and 3 a little apart).
inline std::uint16_t eyePair(int x, int y, int p, int width, int height) {
  const double r = height / 4.0;
  const double dy = y - (height + 1) / 2.0;
  const double d1 = std::hypot(x - width / 3.0, dy);
  const double d2 = std::hypot(x - 2.0 * width / 3.0, dy);
  const std::uint16_t base = d1 < r || d2 < r ? 300 : 3000;
  return static_cast<std::uint16_t>(base + 40 * (p - 2) + 7 * x + 3 * y);
}

// A colour table of two bins over 0..2 on every axis: cells 0 to 2 each.
inline std::string colorTable() {
  std::string text = "0 2 2\n0 2 2\n0 2 2\n";
  for (int k = 0; k <= 2; ++k)
    for (int j = 0; j <= 2; ++j)
      for (int i = 0; i <= 2; ++i) text += "0 0 0 " + std::to_string(0.01 * (1 + i + 3 * j + 9 * k)) + "\n";
  return text;
}

// One cluster over two features at `mean`.
inline std::string clusterFile(const char *mean = "0 0") {
  return std::string("DIM 2 MAXCLUSTERS 1 FEATURE_MEAN 1 2 0 0 FEATURE_SIGMA 1 2 1 1 FEATURE_MIN 1 2 0 0 "
                     "FEATURE_MAX 1 2 1 1\nCLUSTER 0 COUNT 1 LOG_PRIOR 0 MEAN_VECTOR 1 2 ") +
         mean + " INVERSE_COVARIANCE_MATRIX 1 2 1 2 1 0 0 1 LOG_DETERMINANT 0\n";
}

inline std::string lvqArray(const std::string &name, int c1, const std::string &values) {
  return "ARRAY " + name + " = 1 " + std::to_string(c1) + " 1 1 1 1 ATTRIBUTES 0 0 VALUES " + values + "\n";
}

// One prototype per set over two features.
inline std::string lvqFile() {
  return "1\n" + lvqArray("offset", 2, "0 0") + lvqArray("scale", 2, "1 1") + lvqArray("s1", 1, "0") +
         lvqArray("s2", 1, "0") + lvqArray("s3", 1, "0") + lvqArray("face", 2, "0 0") + lvqArray("other", 2, "3 3");
}

const char *const kClusterStems[10] = {"FaceClusters",       "DefectClusters1",    "DefectClusters2",
                                       "PairClusters",       "ResultsClusters",    "NonFaceClusters",
                                       "NonDefectClusters1", "NonDefectClusters2", "NonPairClusters",
                                       "NonResultsClusters"};

// A folder with every data file the parameter file below names, written
// once per test program (the face training tables are a few megabytes).
class DataFolder {
 public:
  DataFolder() {
    writeTrainingFiles(dir.path() / "fd", FDTrainingDesign{});
    dir.write("skin.txt", colorTable());
    dir.write("redeye.txt", colorTable());
    dir.write("lvq.txt", lvqFile());
    for (const char *stem : kClusterStems) dir.write(std::string(stem) + ".txt", clusterFile());
    std::filesystem::create_directories(dir.path() / "bins");
    std::filesystem::create_directories(dir.path() / "tmp");
    writeTemplateTiff(dir.path() / "eyes.tif", 30, 12, 3, [](int x, int y, int p) { return eyePair(x, y, p, 30, 12); });
  }
  const std::filesystem::path &path() const { return dir.path(); }
  std::string root() const { return dir.path().string(); }

  // A parameter file naming the files above (relative to the root folder),
  // then `extra`, which may override any setting.
  std::string write(const std::string &name, const std::string &extra) const {
    std::string text =
        "MaxValue 4095 Gamma 0.5 TemplateMaxValue 4095 TemplateFileName eyes.tif TemplateDir bins\n"
        "AimEyeDistance 20 TemplateEyeDistance 10 nSeparation 0.5 1 1.5 SStep 0.25 MaxTilt 10 TStep 5\n"
        "Margin 0.1 LookAround 2 MaxSkinRegions 4 MaxBestSkinRegions 2 FaceHoles 1\n"
        "MinFaceDetectorScore 0.5 MinLVQDistanceRatio 1.1 FDTrainingDataDir fd LVQDataFileName lvq.txt\n"
        "SkinColorFileName skin.txt REColorFileName redeye.txt\n";
    for (const char *stem : kClusterStems) text += std::string(stem) + "FileName " + stem + ".txt\n";
    text += extra + "\n";
    return dir.write(name, text).string();
  }

 private:
  korvel::testing::TempDir dir;
};

// Tests that share one DataFolder, made before the suite's first test.
class DataFolderSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { data = new DataFolder; }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }
  static inline DataFolder *data = nullptr;
};

}  // namespace re_fixtures
