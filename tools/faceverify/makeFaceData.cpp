/*
 * Runs the whole training in one pass over a single random stream: count the training pictures,
 * build the tables, score new check pictures, shift the decoders, write. The order matters,
 * because scoring needs built tables and the written decoders and floors must both carry the
 * shift.
 */
#include "makeFaceData.h"

#include <algorithm>
#include <array>
#include <vector>

#include "FaceDataTrainer.h"
#include "FaceRandom.h"
#include "drawFace.h"
#include "drawNonFace.h"

namespace make_face_data {

// Nearest-rank quantile on a sorted copy, so the caller's order is kept. It needs at least one
// value. For 400 scores, q = 0.01 gives 3.99 + 0.5, cut to index 4, the fifth lowest.
double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[i];
}

}  // namespace make_face_data

FaceDataReport makeFaceData(const std::string &folder, const FaceDataSettings &settings) {
  using make_face_data::quantile;
  FaceRandom random(settings.seed);
  FaceDataTrainer trainer;
  // Faces and non-faces interleaved, so that a shorter run is a prefix of
  // a longer one's pictures.
  for (std::int32_t i = 0, j = 0; i < settings.faces || j < settings.nonFaces;) {
    // Each round takes one face and up to two non-faces; when one class runs out, the other goes
    // on alone.
    if (i < settings.faces) trainer.count(drawFace(random), true), ++i;
    for (std::int32_t k = 0; k < 2 && j < settings.nonFaces; ++k, ++j) trainer.count(drawNonFace(random), false);
  }
  trainer.buildTables();

  std::vector<double> faceScores, nonFaceScores;
  std::array<double, FDS2Verifier::kAttributes> floors;
  floors.fill(0.0);
  std::array<double, FDS2Verifier::kAttributes> shares{};
  for (std::int32_t i = 0; i < settings.checks; ++i) {
    faceScores.push_back(trainer.score(drawFace(random), &shares));
    double running = 0.0;
    for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
      running += shares[a];
      // Lowest sum any check face has reached after attribute a: running sums of -50 and -80 leave
      // -80. The first face sets it outright.
      floors[a] = i == 0 ? running : std::min(floors[a], running);
    }
    nonFaceScores.push_back(trainer.score(drawNonFace(random)));
  }
  // Halfway between the faces' 1st and the non-faces' 99th percentile.
  const double threshold = (quantile(faceScores, 0.01) + quantile(nonFaceScores, 0.99)) / 2.0;
  const std::array<std::int32_t, FDS2Verifier::kAttributes> counts = FaceDataTrainer::sampleCounts();
  std::int32_t samples = 0;
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    samples += counts[a];
  }
  // Spread evenly over the samples: a threshold of -600 with 2000 samples gives -0.2 each, moving
  // scores by -400 to -1000.
  const float shift = static_cast<float>((kCheckThreshold - threshold) / samples);
  trainer.shiftDecoders(shift);
  // Taken from the rounded float, so the scores here move by the shift handed to the decoders.
  const double moved = static_cast<double>(shift) * samples;
  // The running floors move by the shift of the samples read so far.
  for (std::int32_t a = 0, read = 0; a < FDS2Verifier::kAttributes; ++a) {
    read += counts[a];
    floors[a] += static_cast<double>(shift) * read;
  }
  for (double &s : faceScores) s += moved;
  for (double &s : nonFaceScores) s += moved;
  trainer.write(folder, floors);

  FaceDataReport report;
  report.faceLowest = quantile(faceScores, 0.0);
  report.faceLow = quantile(faceScores, 0.01);
  report.faceMedian = quantile(faceScores, 0.5);
  report.faceHighest = quantile(faceScores, 1.0);
  report.nonFaceLowest = quantile(nonFaceScores, 0.0);
  report.nonFaceHigh = quantile(nonFaceScores, 0.99);
  report.nonFaceMedian = quantile(nonFaceScores, 0.5);
  report.nonFaceHighest = quantile(nonFaceScores, 1.0);
  // A score equal to the threshold counts as non-face in both tallies.
  for (double s : faceScores) report.facesMissed += s <= kCheckThreshold ? 1 : 0;
  for (double s : nonFaceScores) report.nonFacesTaken += s > kCheckThreshold ? 1 : 0;
  return report;
}
