// What a CNA analysis leaves: the luminance and Laplacian planes, the
// luminance and edge histograms, the fitted spreads, the work arrays and
// the tone scale. The arrays belong to the implementation that made them.
#pragma once

#include <cstddef>
#include <cstdint>

struct OrvCnaResults {
  // Every count -1, every spread -1.0, no arrays, no flag: the state after
  // construction and allocation.
  static OrvCnaResults fresh();

  std::int32_t nPixels;
  std::int16_t *lumImage;
  std::int32_t *LuminanceHist;
  std::int16_t *lapImage;
  std::int32_t threshold;
  std::int32_t nEdgePixels;
  void *unusedArray;
  std::int32_t *EdgeHist;
  float darkInSigma;
  float lightInSigma;
  float darkOutSigma;
  float lightOutSigma;
  float *smoothBuffer;
  float *kernel;
  float *fitBuffer;
  std::int32_t *intWork;
  std::int32_t *coarseHist;
  float *toneWork;
  float *inputDensity;
  float *darkTarget;
  float *lightTarget;
  std::int16_t *ToneScaleLut;
  float elmoPercent;
  bool bElmoOccured;
  std::uint8_t unused93[3];
};

#if defined(__i386__)
static_assert(sizeof(OrvCnaResults) == 96 && offsetof(OrvCnaResults, EdgeHist) == 28 &&
                  offsetof(OrvCnaResults, smoothBuffer) == 48 && offsetof(OrvCnaResults, ToneScaleLut) == 84 &&
                  offsetof(OrvCnaResults, bElmoOccured) == 92,
              "the native library's layout of the results");
#endif
