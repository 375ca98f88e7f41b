/*
 * Turns counted patterns of face and non-face pictures into the verifier's lookup tables, then
 * scores pictures with them and writes them out. Samples go through count first, buildTables then
 * converts the counts, and score, shiftDecoders and write work on the result. Counting and scoring
 * share one path, cut, which leaves the sample's codes in the verifier, so each call replaces the
 * codes of the one before. The tables live in the verifier, while the raw counts stay here and are
 * not changed by building.
 */
#include "FaceDataTrainer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace face_data_trainer {

// Added to every count, so a pattern never seen in one class still gets a
// finite ratio, near 0 when it is rare in both.
constexpr double kSmoothing = 0.5;

// Six fixed decimals: 0.0235294 becomes 0.023529, so a decoder shift much smaller than a millionth
// is lost in the files.
std::string decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace face_data_trainer

// The verifier member is a reference into data, so data has to stay declared before it in the
// class.
FaceDataTrainer::FaceDataTrainer()
    // A folder without data: the tables come from the counts, not a file.
    : data(std::string(), 1, FDVerifier::kS2), verifier(*data.getVerifier().s2()) {
  // What a successful load sets up: the canonical views, one view per
  // pair, the patch buffers and the verifier's workspace.
  data.setViews();
  data.views = 1;
  data.rejectBase = -2770.0;
  data.useRedEyeSettings();
  verifier.allocateWorkspace();
  data.canonicalEyePairs(canonical);
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    const std::size_t size = static_cast<std::size_t>(FDS2Verifier::kPatterns * FDS2Verifier::kPositions[a]);
    faceCounts[a].assign(size, 0);
    nonFaceCounts[a].assign(size, 0);
  }
}

// Works on a local verifier of its own, whose names hide the members, so it needs no trainer and
// disturbs no counts.
std::array<std::int32_t, FDS2Verifier::kAttributes> FaceDataTrainer::sampleCounts() {
  // Counted once from any code planes: the sample grid does not depend on
  // them.
  FDTFVData data(std::string(), 1, FDVerifier::kS2);
  FDS2Verifier &verifier = *data.getVerifier().s2();
  verifier.allocateWorkspace();
  std::vector<FDS2Verifier::SamplePatterns> samples;
  std::array<std::int32_t, FDS2Verifier::kAttributes> counts{};
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    verifier.attributePatterns(a, samples);
    counts[a] = static_cast<std::int32_t>(samples.size());
  }
  return counts;
}

// Only patch 0 is used, matching the single view set in the constructor. The order is fixed: the
// features come from the patch, and quantize turns those features into the codes that the pattern
// and score calls read.
void FaceDataTrainer::cut(const FaceSample &sample) {
  data.cropPatches(sample.image, canonical, sample.r1, sample.c1, sample.r2, sample.c2,
                   FDTFVDataBase::kPatchSize, FDTFVDataBase::kPatchSize);
  verifier.computeFeatures(data.patches[0], verifier.features, verifier.featureCount);
  verifier.quantize();
}

void FaceDataTrainer::count(const FaceSample &sample, bool face) {
  cut(sample);
  auto &counts = face ? faceCounts : nonFaceCounts;
  (face ? faces : nonFaces) += 1;
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    verifier.attributePatterns(a, patterns);
    const std::int32_t positions = FDS2Verifier::kPositions[a];
    // One sample adds one count for each of its values, all at the same position. The tables are
    // laid out pattern by pattern: with 100 positions, pattern 3 at position 7 is entry 307.
    // buildTables uses the same layout.
    for (const FDS2Verifier::SamplePatterns &p : patterns)
      for (const std::int32_t v : p.values) ++counts[a][static_cast<std::size_t>(v * positions + p.position)];
  }
}

// Reads the counts without clearing them, so more samples can be counted and the tables built
// again. Each build replaces the decoders too, which drops any earlier shiftDecoders; shift after
// the last build.
void FaceDataTrainer::buildTables() {
  using face_data_trainer::kSmoothing;
  if (faces == 0 || nonFaces == 0) throw std::logic_error("training needs faces and non-faces");
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    const std::int32_t positions = FDS2Verifier::kPositions[a];
    // Per position, the share of each pattern among that position's
    // samples of the class.
    std::vector<double> faceTotals(static_cast<std::size_t>(positions), 0.0);
    std::vector<double> nonFaceTotals(static_cast<std::size_t>(positions), 0.0);
    for (std::int32_t v = 0; v < FDS2Verifier::kPatterns; ++v)
      for (std::int32_t p = 0; p < positions; ++p) {
        faceTotals[p] += faceCounts[a][static_cast<std::size_t>(v * positions + p)];
        nonFaceTotals[p] += nonFaceCounts[a][static_cast<std::size_t>(v * positions + p)];
      }
    std::vector<std::uint8_t> table(faceCounts[a].size());
    for (std::int32_t v = 0; v < FDS2Verifier::kPatterns; ++v)
      for (std::int32_t p = 0; p < positions; ++p) {
        const std::size_t i = static_cast<std::size_t>(v * positions + p);
        // The denominator gets the smoothing once per pattern, so the shares at one position still
        // add up to 1. A position with no samples in either class gets equal shares and a ratio of
        // 0.
        const double face = (faceCounts[a][i] + kSmoothing) / (faceTotals[p] + kSmoothing * FDS2Verifier::kPatterns);
        const double nonFace =
            (nonFaceCounts[a][i] + kSmoothing) / (nonFaceTotals[p] + kSmoothing * FDS2Verifier::kPatterns);
        double ratio = std::log(face / nonFace);
        // Clipping keeps the scaled value within 0 to 255; beyond that the cast to a byte would
        // wrap around and could turn a strong face pattern into a strong non-face one.
        ratio = ratio < -kRatioLimit ? -kRatioLimit : ratio > kRatioLimit ? kRatioLimit : ratio;
        // Maps -6..6 onto 0..255. A ratio of 0 gives 127.5, which rounds to 128 and decodes to
        // about 0.024, so rounding costs at most half a step of 12/255.
        table[i] = static_cast<std::uint8_t>(std::lround((ratio + kRatioLimit) * 255.0 / (2.0 * kRatioLimit)));
      }
    verifier.tables[a] = std::move(table);
    verifier.tableSizes[a] = static_cast<std::int32_t>(verifier.tables[a].size());
    std::vector<float> decoder(FDS2Verifier::kDecoderLength);
    // The inverse of the byte mapping above: entry 0 gives -6 and entry 255 gives 6. Change both
    // together.
    for (std::int32_t k = 0; k < FDS2Verifier::kDecoderLength; ++k)
      decoder[k] = static_cast<float>(-kRatioLimit + 2.0 * kRatioLimit * k / 255.0);
    verifier.decoders[a] = std::move(decoder);
  }
  verifier.ready = true;
}

double FaceDataTrainer::score(const FaceSample &sample, std::array<double, FDS2Verifier::kAttributes> *shares) {
  cut(sample);
  double sum = 0.0;
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    // Attributes fall into four groups by index, 0-5, 6-9, 10-15 and 16 upwards, each with its own
    // scoring method.
    const double share = a <= 5    ? verifier.scoreBandAttribute(a)
                         : a <= 9  ? verifier.scoreOrientationPairAttribute(a)
                         : a <= 15 ? verifier.scoreLevelPairAttribute(a)
                                   : verifier.scoreAllBandsAttribute(a);
    if (shares != nullptr) (*shares)[a] = share;
    sum += share;
  }
  return sum;
}

// The table bytes stay as they are and the shifted values are not clipped again, so entries may
// pass the ratio limit.
void FaceDataTrainer::shiftDecoders(float shift) {
  for (auto &decoder : verifier.decoders)
    for (float &value : decoder) value += shift;
}

// Call buildTables first, since the loops below read a full decoder for every attribute. A failed
// file throws and leaves those already written in place.
void FaceDataTrainer::write(const std::string &folder,
                            const std::array<double, FDS2Verifier::kAttributes> &attributeFloors) const {
  const std::filesystem::path s2 = std::filesystem::path(folder) / "S2";
  std::filesystem::create_directories(s2);
  // Closing before the test brings out errors that appear only when buffered data reaches the
  // disk.
  const auto check = [](std::ofstream &file, const std::filesystem::path &path) {
    file.close();
    if (!file) throw std::runtime_error("can't write " + path.string());
  };
  {
    const std::filesystem::path path = s2 / "attributeFileL";
    std::ofstream file(path, std::ios::binary);
    file << FDS2Verifier::kAttributes << "\n";
    for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a)
      file << a << " " << face_data_trainer::decimal(attributeFloors[a]) << "\n";
    check(file, path);
  }
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    // File names count attributes from 1, while the lines of the attribute file count from 0:
    // attribute 0 has its table in hA1.
    const std::filesystem::path tablePath = s2 / ("hA" + std::to_string(a + 1));
    std::ofstream table(tablePath, std::ios::binary);
    table.write(reinterpret_cast<const char *>(verifier.tables[a].data()),
                static_cast<std::streamsize>(verifier.tables[a].size()));
    check(table, tablePath);
    const std::filesystem::path decoderPath = s2 / ("decoderA" + std::to_string(a + 1));
    std::ofstream decoder(decoderPath, std::ios::binary);
    for (std::int32_t k = 0; k < FDS2Verifier::kDecoderLength; ++k)
      decoder << face_data_trainer::decimal(verifier.decoders[a][k]) << (k % 8 == 7 ? "\n" : " ");
    check(decoder, decoderPath);
  }
}
