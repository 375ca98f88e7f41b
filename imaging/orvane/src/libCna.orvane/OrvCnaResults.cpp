/*
 * Value-initialises the record, so its pointers are null, then marks each number as not yet
 * computed with -1.
 */
#include "OrvCnaResults.h"

OrvCnaResults OrvCnaResults::fresh() {
  OrvCnaResults r{};
  r.nPixels = -1;
  r.threshold = -1;
  r.nEdgePixels = -1;
  r.darkInSigma = r.lightInSigma = r.darkOutSigma = r.lightOutSigma = -1.0f;
  r.elmoPercent = -1.0f;
  r.bElmoOccured = false;
  return r;
}
