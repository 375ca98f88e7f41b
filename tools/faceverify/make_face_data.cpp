// korvel-make-face-data FOLDER [SEED FACES NONFACES]: trains the face
// verifier's tables on drawn pictures and writes them to FOLDER/S2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "makeFaceData.h"

// Returns 0 on success, 1 when the run throws and 2 for bad arguments.
int main(int argc, char **argv) {
  // The seed and both counts are given together or not at all; without them the defaults of
  // FaceDataSettings hold.
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER [SEED FACES NONFACES]\n", argv[0]);
    return 2;
  }
  FaceDataSettings settings;
  if (argc == 5) {
    // Text that is no number reads as 0, which is accepted as a seed.
    settings.seed = std::strtoull(argv[2], nullptr, 10);
    settings.faces = std::atoi(argv[3]);
    settings.nonFaces = std::atoi(argv[4]);
    // The same reading makes a count 0, which is refused here. The number of check pictures is not
    // settable, so the quantiles always have scores to work on.
    if (settings.faces < 1 || settings.nonFaces < 1) {
      std::fprintf(stderr, "%s: FACES and NONFACES must be at least 1\n", argv[0]);
      return 2;
    }
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    const FaceDataReport r = makeFaceData(argv[1], settings);
    // The time covers drawing, training, checking and writing.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("face data in %s/S2 (%.2f s)\n", argv[1], seconds);
    std::printf("faces:     lowest %.1f, 1st percentile %.1f, median %.1f, highest %.1f; %d at or below %.1f\n",
                r.faceLowest, r.faceLow, r.faceMedian, r.faceHighest, r.facesMissed, kCheckThreshold);
    std::printf("non-faces: lowest %.1f, median %.1f, 99th percentile %.1f, highest %.1f; %d above %.1f\n",
                r.nonFaceLowest, r.nonFaceMedian, r.nonFaceHigh, r.nonFaceHighest, r.nonFacesTaken,
                kCheckThreshold);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
