// Mutated inputs for the readers of outside files: a fixed seed, a few
// thousand variants each. Every variant must be read or refused without a
// memory error (the suite also runs under the sanitizers), and what a
// reader accepts must be usable.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "JTIFF.h"
#include "RE_ClusterModel.h"
#include "RE_LVQData.h"
#include "temp_dir.h"

namespace {

constexpr int kVariants = 3000;

// Byte flips, digit and sign changes, cuts and repeats.
std::string mutate(const std::string &seed, std::mt19937 &random) {
  std::string s = seed;
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const std::size_t at = random() % s.size();
    switch (random() % 6) {
      case 0: s[at] = static_cast<char>(random()); break;
      case 1: s[at] = static_cast<char>('0' + random() % 10); break;
      case 2: s[at] = '-'; break;
      case 3: s.resize(at); break;
      case 4: s.insert(at, s.substr(at, random() % 16)); break;
      default: s[at] = static_cast<char>(s[at] ^ (1u << (random() % 8))); break;
    }
  }
  return s;
}

struct Tally {
  int accepted = 0;
  int refused = 0;
  void count(bool ok) { ++(ok ? accepted : refused); }
};

TEST(RE_ReaderFuzzTest, ClusterModelReader) {
  const std::string seed =
      "DIM 2 MAXCLUSTERS 2 FEATURE_MEAN 1 2 0 0 FEATURE_SIGMA 1 2 1 1 FEATURE_MIN 1 2 0 0 FEATURE_MAX 1 2 1 1\n"
      "CLUSTER 0 COUNT 1 LOG_PRIOR 0 MEAN_VECTOR 1 2 0 0 INVERSE_COVARIANCE_MATRIX 1 2 1 2 1 0 0 1 LOG_DETERMINANT 0\n"
      "CLUSTER 1 COUNT 1 LOG_PRIOR 0 MEAN_VECTOR 1 2 1 1 INVERSE_COVARIANCE_MATRIX 1 2 1 2 1 0 0 1 LOG_DETERMINANT 0\n";
  std::mt19937 random(20240607);
  Tally tally;
  for (int i = 0; i < kVariants; ++i) {
    std::istringstream in(mutate(seed, random));
    RE_ClusterModel model;
    const bool ok = model.read(in);
    tally.count(ok);
    RE_Vector x(1, 2);
    const double score = model.score(x);
    // Only a complete model is accepted, and an incomplete one never gives
    // a number (the values themselves may still make one not-a-number).
    if (ok) {
      ASSERT_TRUE(model.complete());
    }
    if (!model.complete()) {
      ASSERT_TRUE(std::isnan(score));
    }
  }
  EXPECT_GT(tally.accepted, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(RE_ReaderFuzzTest, LVQReader) {
  std::string seed = "1\n";
  for (const char *name : {"offset", "scale", "a", "b", "c", "face", "other"})
    seed += std::string("ARRAY ") + name + " = 1 2 1 1 1 1 ATTRIBUTES 0 0 VALUES 1 2\n";
  std::mt19937 random(777);
  Tally tally;
  for (int i = 0; i < kVariants; ++i) {
    std::istringstream in(mutate(seed, random));
    RE_LVQData data;
    const bool ok = data.read(in);
    tally.count(ok);
    RE_RealImageRef x(RE_RealImage::create("x", 1, 4, 1, 1, 1, 1, 0, 0));
    double dFirst = 0, dSecond = 0;
    const bool first = data.classify(*x, dFirst, dSecond, true);
    if (!ok) {
      ASSERT_FALSE(first);
    }
  }
  EXPECT_GT(tally.accepted, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(RE_ReaderFuzzTest, TiffReader) {
  korvel::testing::TempDir dir;
  const std::string seedPath = (dir / "seed.tif").string();
  {
    JTIFF out;
    out.byteOrder = 'M';
    out.imageWidth = 5;
    out.imageLength = 3;
    out.bitsPerSample = 8;
    out.samplesPerPixel = 3;
    ASSERT_TRUE(out.openWrite(seedPath.c_str()));
    ASSERT_TRUE(out.writeTags());
    const std::vector<unsigned char> pixels(45, 0x5A);
    ASSERT_TRUE(out.writeData(pixels.data(), pixels.size()));
  }
  std::ifstream file(seedPath, std::ios::binary);
  std::string seed((std::istreambuf_iterator<char>(file)), {});
  // Keep the mutations where the reader looks: header, directory, arrays.
  seed.resize(1100);
  std::mt19937 random(4242);
  Tally tally;
  std::vector<unsigned char> buffer(1 << 16);
  for (int i = 0; i < kVariants; ++i) {
    const std::string path = dir.write("fuzz.tif", mutate(seed, random)).string();
    JTIFF in;
    if (!in.openRead(path.c_str())) {
      tally.count(false);
      continue;
    }
    in.Read_Tags();
    tally.count(in.tagsRead());
    if (!in.tagsRead()) continue;
    ASSERT_EQ(in.stripOffsetTable.size(), in.stripsPerImage);
    ASSERT_EQ(in.stripByteCountTable.size(), in.stripsPerImage);
    for (std::uint32_t s = 0; s < in.stripsPerImage && s < 64; ++s)
      if (in.readStrip(buffer.data(), buffer.size(), s)) {
        ASSERT_LE(in.stripByteCountTable[s], buffer.size());
      }
  }
  EXPECT_GT(tally.accepted, 0);
  EXPECT_GT(tally.refused, 0);
}

}  // namespace
