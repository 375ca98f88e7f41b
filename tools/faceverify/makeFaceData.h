// Draws the training pictures from a seed, trains the face verifier's
// tables on them, sets the decoders so that the threshold between the
// scores of a second set of faces and non-faces falls on kCheckThreshold,
// and writes the folder "<folder>/S2".
#pragma once

#include <cstdint>
#include <string>

struct FaceDataSettings {
  std::uint64_t seed = 20240611;
  std::int32_t faces = 1500;
  std::int32_t nonFaces = 3000;
  // Pictures of each class drawn after training to place the threshold.
  std::int32_t checks = 400;
};

struct FaceDataReport {
  // Scores of the check pictures, after the decoder shift.
  double faceLowest = 0, faceLow = 0, faceMedian = 0, faceHighest = 0;
  double nonFaceLowest = 0, nonFaceHigh = 0, nonFaceMedian = 0, nonFaceHighest = 0;
  // Check pictures on the wrong side of the threshold.
  std::int32_t facesMissed = 0, nonFacesTaken = 0;
};

// Where the tables put the boundary between this generator's check faces
// and non-faces (a patch of them scoring above it is a face). It fixes the
// tables' one free shift, nothing more: the red-eye parameter set's
// "MinFaceDetectorScore" is trained by tools/redeye on the pairs the
// detector itself finds, which these tables score lower than drawn check
// faces (see README.md).
constexpr double kCheckThreshold = -1000.0;

FaceDataReport makeFaceData(const std::string &folder, const FaceDataSettings &settings);
