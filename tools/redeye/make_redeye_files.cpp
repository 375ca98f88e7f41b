// korvel-make-redeye-files AREA_FOLDER [FACE_DATA_FOLDER]: writes the
// authored red-eye data and, given the folder of the face verifier's
// trained tables, trains the cluster models and LVQ prototypes on
// synthetic pictures (see README.md).
#include <cstdio>

#include "trainRedeyeFiles.h"
#include "writeRedeyeFiles.h"

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: korvel-make-redeye-files AREA_FOLDER [FACE_DATA_FOLDER]\n");
    return 2;
  }
  std::string error = writeRedeyeFiles(argv[1]);
  RedeyeTrainingReport report;
  if (error.empty() && argc == 3) error = trainRedeyeFiles(argv[1], argv[2], &report);
  if (!error.empty()) {
    std::fprintf(stderr, "korvel-make-redeye-files: %s\n", error.c_str());
    return 1;
  }
  if (argc == 3)
    std::printf("%d pictures; class / other samples: faces %d / %d, candidates %d / %d, pair candidates %d / %d, "
                "pairs %d / %d; verifier threshold %g\n",
                report.pictures, report.faces[0], report.faces[1], report.defects1[0], report.defects1[1],
                report.defects2[0], report.defects2[1], report.pairs[0], report.pairs[1],
                report.verifierThreshold);
  return 0;
}
