#ifndef KORVEL_DR_RED_CANDIDATE_H
#define KORVEL_DR_RED_CANDIDATE_H

// The red-eye detector's kernels: which pixels are red and how red, the
// statistics of one grown red region, the best-first list of such regions
// and the histogram of red-to-other-band ratios. Images are three planes of
// signed 16-bit samples R, G, B.

#include "DRbitPlane.h"
#include "DRmorphology.h"
#include "DRsettings.h"

#include <cstdint>

struct DRredCandidate {
  const DRredEyeSettings* settings;
  const int16_t* image;
  int16_t low, high;
  int32_t width, height;
  int32_t inRectangle;
  int32_t count;
  int32_t minX, minY, maxX, maxY;
  int32_t sumX, sumY, sumXX, sumXY, sumYY;
  int32_t bestX, bestY;
  double bestScore;
  double sumScore;
  double meanScore;
  int32_t centreX, centreY;
  double eccentricity;
};

// The candidate list lives in a detection buffer that stays between the
// passes, so its record size is part of the 32-bit engine's buffer layout.
#if defined(__i386__)
static_assert(sizeof(DRredCandidate) == 112, "candidate record of the 32-bit engine");
#endif

constexpr int32_t kDRcandidateCount = 25;
constexpr int32_t kDRratioBins = 501;

int32_t DRredPixelTest(double ratio, int32_t low, int32_t high, int32_t r, int32_t g, int32_t b);
int32_t DRclassifyRedPixels(const DRredEyeSettings* settings, int32_t low, int32_t high, const int16_t* image,
                            DRbitPlane* plane);
double DRredScore(const DRredEyeSettings* settings, int32_t low, int32_t high, int32_t r, int32_t g, int32_t b);

int32_t DRcandidateReset(DRredCandidate* candidate);
int32_t DRcandidateAdd(DRredCandidate* candidate, int32_t x, int32_t y, double score);
int32_t DRcandidateFinish(DRredCandidate* candidate);
int32_t DRgrowCandidate(DRbitPlane* region, DRbitPlane* source, DRbitPlane* frontier, int32_t seedX, int32_t seedY,
                        DRgrowCallback callback, DRredCandidate* candidate);
int32_t DRgrowAll(void* candidate, int32_t fromX, int32_t fromY, int32_t x, int32_t y);
int32_t DRgrowSimilar(void* candidate, int32_t fromX, int32_t fromY, int32_t x, int32_t y);
int32_t DRcandidateShapeOk(const DRredCandidate* candidate);

int32_t DRcandidatesClear(DRredCandidate* list, int32_t n);
int32_t DRcandidateCopy(DRredCandidate* destination, const DRredCandidate* source);
int32_t DRcandidateKeepBest(DRredCandidate* list, const DRredCandidate* candidate, int32_t n);
int32_t DRcandidateRemove(DRredCandidate* list, int32_t index, int32_t n);
int32_t DRcandidateSort(DRredCandidate* list, int32_t first, int32_t keep, int32_t* count);
int32_t DRweighPairs(DRredCandidate* list, int32_t index);

// rect: x, y, width, height, or null for the whole image.
int32_t DRredRatioHistogram(const int16_t* image, int32_t width, int32_t height, const int32_t* rect,
                            int32_t* histogram);
int32_t DRratioAtTopCount(const int32_t* histogram, int32_t count, double* out);
int32_t DRhistogramSum(const int32_t* histogram, int32_t bins, int32_t first, int32_t end, int32_t* out);

#endif
