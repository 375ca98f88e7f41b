/*
 * Maps an image size to the compression threshold that applies to it, and prints the record in the
 * "name = value" form of the parameter file.
 */
#include "OrvJpegDeblockParams.h"

// The bounds are tested upwards and are inclusive: 512 takes compThreshOne, 513 takes
// compThreshTwo, and 3073 falls through to compThreshSix. A size of 0 or below lands in the first
// band.
float OrvJpegDeblockParams::thresholdFor(std::int32_t size) const {
  if (size <= 512) return compThreshOne;
  if (size <= 768) return compThreshTwo;
  if (size <= 1024) return compThreshThree;
  if (size <= 1536) return compThreshFour;
  if (size <= 3072) return compThreshFive;
  return compThreshSix;
}

std::ostream &operator<<(std::ostream &stream, const OrvJpegDeblockParams &p) {
  return stream << "# OrvJpegDeblockParams:\n"
                << "  gradDirThresh = " << p.gradDirThresh << "\n"
                << "  blockMeanThresh = " << p.blockMeanThresh << "\n"
                << "  lowDetailThresh = " << p.lowDetailThresh << "\n"
                << "  compThreshOne = " << p.compThreshOne << "\n"
                << "  compThreshTwo = " << p.compThreshTwo << "\n"
                << "  compThreshThree = " << p.compThreshThree << "\n"
                << "  compThreshFour = " << p.compThreshFour << "\n"
                << "  compThreshFive = " << p.compThreshFive << "\n"
                << "  compThreshSix = " << p.compThreshSix << "\n";
}
