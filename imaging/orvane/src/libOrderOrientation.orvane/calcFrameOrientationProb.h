// The orientation maths of one frame: compares the top and bottom bands of
// three 192 x 128 planes (rows 192 samples apart), strip by strip, in
// colour differences, brightness, activity and the fit to a vertical ramp,
// counts the votes and turns the counts, through the probability tables,
// into the probability that the frame stands as stored (or its complement
// when the deciding evidence points the other way).
#pragma once

#include <cstdint>

#include "OrvOrderOrientationParams.h"

double calcFrameOrientationProb(OrvOrderOrientationThresholds thresholds, OrvOrderOrientationTables tables,
                                double prior, const std::int16_t *plane0, const std::int16_t *plane1,
                                const std::int16_t *plane2);

// The vote counters the decision reads, for a look at the evidence.
struct OrvOrientationVotes {
  std::int32_t R[4][3];
  std::int32_t G[4][2];
  std::int32_t Bv[4];
  std::int32_t SMa[4][2];
  std::int32_t SMb[4][2];
  std::int32_t UGa[4];
  std::int32_t UGb[4];
};

void countOrientationVotes(const OrvOrderOrientationThresholds &thresholds, const std::int16_t *plane0,
                           const std::int16_t *plane1, const std::int16_t *plane2, OrvOrientationVotes &votes);
// The misfit X of a region of depth k to the straight ramp of plane 1
// between its edge cell and its innermost one: m1 and the five block sums
// (UL, UR, MID, LL, LR) of plane 1 of cells 0 to 20, of which the region's
// and cells 0 and 20 are read.
float orientationGradientMisfit(const float m1[21], const std::int32_t sums[21][5], int k, bool top);
// The decision over counted votes: the 29 steps that never lower the
// probability, step 29's early answer, then the flip.
double decideOrientation(const OrvOrientationVotes &votes, const OrvOrderOrientationTables &tables, double prior);
