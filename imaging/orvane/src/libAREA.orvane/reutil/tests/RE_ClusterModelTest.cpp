/*
 * Feeds cluster models to the reader as keyword text, mostly from memory and sometimes from files,
 * and checks the scores or the refusal. A score is the log of a sum over the clusters, each adding
 * exp(-energy), with energy = (log determinant + squared distance) / 2 - log prior, taken after
 * the input is normalised by the feature mean and sigma. Models that fail to read, have a gap or
 * have been cleared score NaN, while a sum that underflows scores minus infinity. The file tests
 * also cover folders and special files, and a last test checks the version record.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DroskPlatform.h"
#include "RE_ClusterModel.h"
#include "RE_TextTokens.h"
#include "RE_Version.h"
#include "special_files.h"
#include "temp_dir.h"

namespace {

// D = 2, K = 1: unit scales, a cluster at the origin with the identity as
// inverse covariance, log determinant and log prior 0. The first words are
// comments, and "DIMENSION" answers the "DIM" keyword.
const char *const kIdentityModel = R"(trained face clusters, version 7
DIMENSION 2
MAXCLUSTERS 1
FEATURE_MEAN 1 2 0 0
FEATURE_SIGMA 1 2 1 1
FEATURE_MIN 1 2 -5 -5
FEATURE_MAX 1 2 5 5
CLUSTER 0
COUNT 12
LOG_PRIOR 0
MEAN_VECTOR 1 2 0 0
INVERSE_COVARIANCE_MATRIX 1 2 1 2 1 0 0 1
LOG_DETERMINANT 0
)";

// One cluster block with the identity as inverse covariance. A vector is written as its first
// index, last index and values, so "1 2 0 0" is (0, 0) over 1..2; a matrix gives two such ranges
// before its values. Callers pass a q or a mean that does not fit the header to build malformed
// models.
std::string block(int q, const char *mean = "1 2 0 0") {
  return "CLUSTER " + std::to_string(q) + " COUNT 1 LOG_PRIOR 0 MEAN_VECTOR " + mean +
         " INVERSE_COVARIANCE_MATRIX 1 2 1 2 1 0 0 1 LOG_DETERMINANT 0\n";
}

// Header for two features with mean 0 and sigma 1, so normalising leaves the input as it is.
// Cluster blocks are appended to it, with indices 0 to k - 1.
std::string header(int k) {
  return "DIM 2 MAXCLUSTERS " + std::to_string(k) +
         " FEATURE_MEAN 1 2 0 0 FEATURE_SIGMA 1 2 1 1 FEATURE_MIN 1 2 0 0 FEATURE_MAX 1 2 1 1\n";
}

RE_Vector vec(double a, double b) {
  // The bounds are inclusive: this vector has the elements 1 and 2.
  RE_Vector v(1, 2);
  v[1] = a;
  v[2] = b;
  return v;
}

bool readText(RE_ClusterModel &model, const std::string &text) {
  std::istringstream in(text);
  return model.read(in);
}

TEST(RE_ClusterModelTest, IdentityModelScoresMinusHalfTheSquaredDistance) {
  RE_ClusterModel model;
  ASSERT_TRUE(readText(model, kIdentityModel));
  EXPECT_EQ(model.featureCount(), 2);
  EXPECT_EQ(model.clusterCount(), 1);
  // Clusters are indexed from 0, but the features within a vector from 1.
  EXPECT_EQ(model.counts()[0], 12.0);
  EXPECT_EQ(model.featureMaxima()[2], 5.0);
  const struct {
    double a, b, expected;
  } cases[] = {{0, 0, 0.0}, {1, 1, -1.0}, {2, 0, -2.0}, {-1, 3, -5.0}};
  for (const auto &c : cases) {
    const RE_Vector x = vec(c.a, c.b);
    EXPECT_DOUBLE_EQ(model.score(x), c.expected) << c.a << ", " << c.b;
    EXPECT_EQ(x[1], c.a);  // the caller's vector is not normalised in place
  }
}

TEST(RE_ClusterModelTest, ScoreNormalisesAndSumsEveryCluster) {
  // x = (3, 6) normalises to (1, 1). Cluster 0: d2 = 2 + 1 + 1 + 3 = 7,
  // energy (0.5 + 7) / 2 + 0.1; cluster 1 sits on y with prior 1/2.
  const std::string text =
      "DIM 2 MAXCLUSTERS 2 FEATURE_MEAN 1 2 1 2 FEATURE_SIGMA 1 2 2 4 FEATURE_MIN 1 2 0 0 FEATURE_MAX 1 2 9 9\n"
      "CLUSTER 0 COUNT 3 LOG_PRIOR -0.1 MEAN_VECTOR 1 2 0 0 INVERSE_COVARIANCE_MATRIX 1 2 1 2 2 1 1 3 "
      "LOG_DETERMINANT 0.5\n"
      "CLUSTER 1 COUNT 4 LOG_PRIOR " +
      std::to_string(std::log(0.5)) + " MEAN_VECTOR 1 2 1 1 INVERSE_COVARIANCE_MATRIX 1 2 1 2 1 0 0 1 LOG_DETERMINANT 0\n";
  RE_ClusterModel model;
  ASSERT_TRUE(readText(model, text));
  // std::to_string writes six decimals, so the prior is read as -0.693147 and the result is
  // slightly off log(0.5); the tolerance allows for that.
  EXPECT_NEAR(model.score(vec(3, 6)), std::log(std::exp(-3.85) + 0.5), 1e-6);
}

TEST(RE_ClusterModelTest, UnderflowingSumGivesMinusInfinity) {
  std::string text = kIdentityModel;
  // 11 is the length of "LOG_PRIOR 0". exp(-100000) is 0 in a double, so the log is taken of an
  // exact zero.
  text.replace(text.find("LOG_PRIOR 0"), 11, "LOG_PRIOR -100000");
  RE_ClusterModel model;
  ASSERT_TRUE(readText(model, text));
  EXPECT_EQ(model.score(vec(0, 0)), -INFINITY);
}

TEST(RE_ClusterModelTest, BlocksInOrderFillEveryCluster) {
  RE_ClusterModel model;
  ASSERT_TRUE(readText(model, header(3) + block(0) + block(1, "1 2 1 1") + block(2, "1 2 2 2")));
  EXPECT_TRUE(model.complete());
  EXPECT_EQ(model.clusterMean(2)[1], 2.0);
  EXPECT_TRUE(std::isfinite(model.score(vec(0, 0))));
}

TEST(RE_ClusterModelTest, GapInBlocksStopsAfterTheLastClusterAndIsReported) {
  // A block 3 after the gap is never read: reading stops after block 2.
  RE_ClusterModel model;
  // Block 2 is the last index for K = 3, so the block 1 behind it stays unread and cluster 1 keeps
  // its null pointers, while clusters 0 and 2 are filled.
  EXPECT_FALSE(readText(model, header(3) + block(0) + block(2, "1 2 2 2") + block(1)));
  EXPECT_FALSE(model.complete());
  EXPECT_NE(model.clusterMean(0).data, nullptr);
  EXPECT_EQ(model.clusterMean(1).data, nullptr);
  EXPECT_EQ(model.inverseCovariance(1).cells, nullptr);
  EXPECT_EQ(model.clusterMean(2)[2], 2.0);
  EXPECT_TRUE(std::isnan(model.score(vec(0, 0))));
}

TEST(RE_ClusterModelTest, MalformedModelsAreRefused) {
  const struct {
    const char *what;
    // Each text breaks one rule. With K = 1 the only valid index is 0, and the range 2..3 holds
    // two values yet leaves feature 1 uncovered.
    std::string text;
  } cases[] = {
      {"cluster index K", header(1) + block(1)},
      {"negative cluster index", header(1) + block(-1)},
      {"mean shorter than D", header(1) + block(0, "1 1 0")},
      {"mean starting after 1", header(1) + block(0, "2 3 0 0")},
      {"feature vector short of D",
       "DIM 3 MAXCLUSTERS 1 FEATURE_MEAN 1 2 0 0 FEATURE_SIGMA 1 3 1 1 1 FEATURE_MIN 1 3 0 0 0 FEATURE_MAX 1 3 1 1 1"},
      {"matrix short of D",
       header(1) + "CLUSTER 0 COUNT 1 LOG_PRIOR 0 MEAN_VECTOR 1 2 0 0 INVERSE_COVARIANCE_MATRIX 1 2 1 1 1 0 "
                   "LOG_DETERMINANT 0"},
      {"matrix range beyond 16 bits",
       header(1) + "CLUSTER 0 COUNT 1 LOG_PRIOR 0 MEAN_VECTOR 1 2 0 0 INVERSE_COVARIANCE_MATRIX 1 70000 1 2 1"},
      {"D of 0", "DIM 0 MAXCLUSTERS 1"},
      {"D beyond the limit", "DIM 40000 MAXCLUSTERS 1"},
      {"K of 0", "DIM 2 MAXCLUSTERS 0"},
      {"K beyond the limit", "DIM 2 MAXCLUSTERS 2000000000"},
      {"huge vector range", "DIM 2 MAXCLUSTERS 1 FEATURE_MEAN 1 2000000000 0 0 0"},
      {"empty vector range", "DIM 2 MAXCLUSTERS 1 FEATURE_MEAN 2 1"},
      {"non-number", header(1) + "CLUSTER 0 COUNT many"},
      {"number with trailing text", "DIM 2x MAXCLUSTERS 1"},
      {"missing keyword", header(1) + "CLUSTER 0 COUNT 1 LOG_PRIOR 0 MEAN_VECTOR 1 2 0 0"},
      {"empty file", ""},
  };
  for (const auto &c : cases) {
    RE_ClusterModel model;
    EXPECT_FALSE(readText(model, c.text)) << c.what;
    // A refused model must not score from whatever part of it was read.
    EXPECT_TRUE(std::isnan(model.score(vec(0, 0)))) << c.what;
  }
}

TEST(RE_ClusterModelTest, VectorNotCoveringTheFeaturesScoresNotANumber) {
  RE_ClusterModel model;
  ASSERT_TRUE(readText(model, kIdentityModel));
  // Covers only feature 1 of 2. Its element is left unset because the result must not depend on
  // it.
  RE_Vector shortVector(1, 1);
  EXPECT_TRUE(std::isnan(model.score(shortVector)));
}

TEST(RE_ClusterModelTest, ReadFileOpensTheFileAndClearEmptiesTheModel) {
  korvel::testing::TempDir dir;
  RE_ClusterModel model;
  EXPECT_FALSE(model.readFile((dir / "missing.txt").c_str()));
  ASSERT_TRUE(model.readFile(dir.write("face.txt", kIdentityModel).c_str()));
  EXPECT_DOUBLE_EQ(model.score(vec(1, 1)), -1.0);
  // Block 0 is absent, so this read fails after a good one, and clear() has to empty whatever
  // state that leaves.
  EXPECT_FALSE(model.readFile(dir.write("bad.txt", header(2) + block(1)).c_str()));
  model.clear();
  EXPECT_EQ(model.featureCount(), 0);
  EXPECT_EQ(model.clusterCount(), 0);
  EXPECT_TRUE(std::isnan(model.score(vec(0, 0))));
}

// A parameter file may name a folder where a model file belongs: the reader
// refuses it. A standard file stream does open a folder, and its first read
// fails; that read once threw out of the word reader (and out of the
// parameter set's initialisation) instead of refusing.
TEST(RE_ClusterModelTest, AFolderNamedAsTheFileIsRefused) {
  korvel::testing::TempDir dir;
  RE_ClusterModel model;
  EXPECT_FALSE(model.readFile(dir.path().c_str()));
  // Tests the word reader directly, below readFile's own refusal of a folder. The bad state shows
  // that the read itself failed, which an ordinary end of file would not set.
  std::ifstream folder(dir.path());
  std::string word;
  EXPECT_FALSE(RE_ReadWord(folder, word, kRE_MaxWordLength));
  EXPECT_TRUE(folder.bad());
  EXPECT_EQ(RE_PeekByte(folder), std::istream::traits_type::eof());
}

// What is not a regular file is refused at its open, the last error telling
// what it is, and a FIFO that nobody writes does not hold the reader.
TEST(RE_ClusterModelTest, NamesThatAreNotFilesAreRefusedAtOnce) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  RE_ClusterModel model;
  for (const auto &c : cases) {
    // Several cases in a row expect the same code, so without this reset a value left by the
    // previous case could pass for this one.
    drosk_platform::setLastErrorCode(0);
    EXPECT_FALSE(model.readFile(c.path.c_str())) << c.path;
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
    EXPECT_EQ(model.featureCount(), 0) << c.path;
  }
  EXPECT_FALSE(special.released());
}

TEST(RE_ClusterModelTest, LongWordsAreSplitAndDoNotHideKeywords) {
  RE_ClusterModel model;
  // The run of x's comes before the first keyword and is skipped like the opening comment words,
  // so the score matches the plain identity model.
  ASSERT_TRUE(readText(model, std::string(5000, 'x') + " " + kIdentityModel));
  EXPECT_DOUBLE_EQ(model.score(vec(1, 1)), -1.0);
}

TEST(RE_VersionTest, RecordNamesTheLibraryOnce) {
  const RE_Version &v = RE_Version::get();
  EXPECT_STREQ(v.library, "RavaRuduv");
  EXPECT_STREQ(v.version, "1.3");
  // Comparing addresses shows that get() hands out one shared record, not a new one for each call.
  EXPECT_EQ(&v, &RE_Version::get());
}

}  // namespace
