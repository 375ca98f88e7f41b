/*
 * Turns a settings record into labelled text, one line a field, and supplies the library's version
 * text. The printer only reads the record and hands its stream back, so it can be chained. Labels,
 * order and number format are fixed by tests that compare the whole text.
 */
#include "OrvPnrParams.h"

std::ostream &operator<<(std::ostream &stream, const OrvPnrParams &params) {
  stream << "OrvPnrParams:\n";
  stream << "  key = " << params.key << "\n";
  stream << "  version = " << params.version << "\n";
  stream << "  maxHighStopExposure = " << params.maxHighStopExposure << "\n";
  stream << "  minHighStopExposure = " << params.minHighStopExposure << "\n";
  stream << "  minLowStopExposure = " << params.minLowStopExposure << "\n";
  stream << "  maxLowStopExposure = " << params.maxLowStopExposure << "\n";
  stream << "  windowSize = " << params.windowSize << "\n";
  // The level counts are 8-bit unsigned integers, which a stream writes as characters; the cast
  // makes a count of 1 print as "1".
  stream << "  numPyrLevels = " << static_cast<int>(params.numPyrLevels) << "\n";
  stream << "  numSkipLevels = " << static_cast<int>(params.numSkipLevels) << "\n";
  stream << "  scaleFactor = " << params.scaleFactor << "\n";
  stream << "  pyrNoiseFactor = " << params.pyrNoiseFactor << "\n";
  stream << "  Mode = " << params.mode << "\n";
  stream << "  nodes3DLut = " << params.nodes3DLut << "\n";
  stream << "  lumFactor = " << params.lumFactor << "\n";
  stream << "  chrFactor = " << params.chrFactor << "\n";
  stream << "  scrScaleFac = " << params.scrScaleFac << "\n";
  stream << "  profilePath = " << params.profilePath << "\n";
  stream << "  nSigmaBands = " << params.nSigmaBands << "\n";
  // Three sigmas print whatever nSigmaBands says.
  return stream << "  aDefaultSigma = " << params.aDefaultSigma[0] << " " << params.aDefaultSigma[1] << " "
                << params.aDefaultSigma[2] << "\n";
}

const char *orvPnrVersion() { return "04.04"; }
