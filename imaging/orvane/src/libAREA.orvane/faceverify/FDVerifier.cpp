/*
 * Forwards scoring to the trained verifier and copies the holder's point pairs, in order, into an
 * eye-pair list.
 */
#include "FDVerifier.h"

double FDVerifier::score(std::int32_t first) {
  FDS2Verifier *trained = s2();
  return trained != nullptr ? trained->score(first) : 0.0;
}

void FDVerifier::canonicalEyePairs(FDEyePairList &output) const {
  FDEyePairList pairs;
  for (const PointPair &pair : holder.getPointPairs()) pairs.append(pair.row1, pair.column1, pair.row2, pair.column2);
  output = pairs;
}
