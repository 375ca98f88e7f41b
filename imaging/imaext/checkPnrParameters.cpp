#include "checkPnrParameters.h"

std::string checkPnrParameters(float scaleFactor, std::int32_t windowSize, std::int32_t pyrLevels, float NFactor,
                               std::int32_t skipLevels, std::int32_t mode, float LumFac, float ChrFac,
                               std::int32_t nodes3D, float scrubbingScaleFactor) {
  if (pyrLevels > 16) return "iPyrLevels should not be larger than 16";
  if (scaleFactor < 0) return "Invalid value for fScaleFactor (must > 0)";
  if (NFactor < 0) return "Invalid value for fNFactor (must > 0)";
  if (windowSize <= 1) return "iWindowSize must be greater than 2";
  if (windowSize % 2 == 0) return "iWindowSize must be odd";
  if (pyrLevels < 0) return "iPyrLevels must be 0 or more";
  if (skipLevels < 0) return "iSkipLevels must be 0 or more";
  if (mode < 0) return "iMode must be 0 or more";
  if (LumFac < 0) return "fLumScaleFactor must be 0 or more";
  if (ChrFac < 0) return "fChrScaleFactor must be 0 or more";
  if (nodes3D < 0 || nodes3D > 256) return "i3DNodes must be > 0 or < 256";
  if (scrubbingScaleFactor < 0 || scrubbingScaleFactor > 1) return "fScrubbingScaleFactor must be > 0 or < 1.0";
  // The filter's window ends at 17; a larger one would leave every level
  // unfiltered.
  if (windowSize > 17) return "iWindowSize must be 17 or less";
  // Only the three modes have noise tables to filter with.
  if (mode > 2) return "iMode must be 0, 1 or 2";
  // A 3-D table needs two nodes per axis to have a step between them.
  if (nodes3D < 2) return "i3DNodes must be 2 or more";
  return std::string();
}
