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

  std::int32_t nPixels = -1;
  std::int16_t *lumImage = nullptr;
  std::int32_t *LuminanceHist = nullptr;
  std::int16_t *lapImage = nullptr;
  std::int32_t threshold = -1;
  std::int32_t nEdgePixels = -1;
  void *unusedArray = nullptr;
  std::int32_t *EdgeHist = nullptr;
  float darkInSigma = -1.0f;
  float lightInSigma = -1.0f;
  float darkOutSigma = -1.0f;
  float lightOutSigma = -1.0f;
  float *smoothBuffer = nullptr;
  float *kernel = nullptr;
  float *fitBuffer = nullptr;
  std::int32_t *intWork = nullptr;
  std::int32_t *coarseHist = nullptr;
  float *toneWork = nullptr;
  float *inputDensity = nullptr;
  float *darkTarget = nullptr;
  float *lightTarget = nullptr;
  std::int16_t *ToneScaleLut = nullptr;
  float elmoPercent = -1.0f;
  bool bElmoOccured = false;
  std::uint8_t unused93[3] = {};
};

#if defined(__i386__)
static_assert(sizeof(OrvCnaResults) == 96 && offsetof(OrvCnaResults, EdgeHist) == 28 &&
                  offsetof(OrvCnaResults, smoothBuffer) == 48 && offsetof(OrvCnaResults, ToneScaleLut) == 84 &&
                  offsetof(OrvCnaResults, bElmoOccured) == 92,
              "the native library's layout of the results");
#endif
