// What the tone helper's analysis leaves: the frame's pixel count and final
// edge threshold, the luminance and edge histograms with the tone table
// they were weighed against, the metrics of both histograms, and the
// decisions of the two trees.
//
// The buffers belong to the implementation that analysed; a record handed
// out by getResults refers to them, valid until the next analysis or the
// end of the capability. A buffer that is not held is null.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvToneHelperMetrics.h"

enum OrvToneAggressiveness : std::int32_t {
  ORV_NO_TONE_AGGRESSIVENESS = 0,
  ORV_LOW_TONE_AGGRESSIVENESS = 1,
  ORV_HIGH_TONE_AGGRESSIVENESS = 2
};

enum OrvToneTriage : std::int32_t {
  ORV_TONE_TRIAGE_NO_FD_TIMING = 0,
  ORV_TONE_TRIAGE_NO_FD_QUALITY = 1,
  ORV_TONE_TRIAGE_NO_FD_EQUIVALENT = 2,
  ORV_TONE_TRIAGE_FD = 3
};

// The histogram statistics of the record under the name its users give it.
using ToneHelperHistogramStats = OrvToneHelperMetrics;

struct OrvToneHelperResults {
  // Every number and buffer zero: the implementation's record at each
  // allocation.
  static OrvToneHelperResults zeroed();

  std::int32_t pixelCnt = -1;
  std::int16_t *neutralPlane = nullptr;
  std::int32_t *LuminanceHist = nullptr;
  std::int16_t *laplacianPlane = nullptr;
  std::int32_t threshold = -1;
  // The edge-pixel count of the record's shared shape; the tone helper
  // leaves it 0.
  std::int32_t nEdgePixels = 0;
  std::int32_t *EdgeHist = nullptr;
  float *paddedHistogram = nullptr;
  float *gaussianKernel = nullptr;
  // The Laplacian values' histogram, later the remapped histogram.
  std::int32_t *edgeMagnitudeHist = nullptr;
  float *smoothedHistogram = nullptr;
  std::int16_t *ToneLut = nullptr;
  OrvToneHelperMetrics lumData;
  OrvToneHelperMetrics edgeData;
  float expLevel = -1.0f;
  std::int32_t terminalNode = -1;
  std::int32_t terminalNodeDei = -1;
  OrvToneAggressiveness aggressiveness = ORV_NO_TONE_AGGRESSIVENESS;
  OrvToneTriage triageResult = ORV_TONE_TRIAGE_NO_FD_EQUIVALENT;
  // Entries of LuminanceHist, EdgeHist and ToneLut (maxValue + 1), so
  // that the dump never reads past them.
  std::int32_t nEntries = 0;
};

// "OrvToneHelperResults", the counts, the three tables, both metric blocks
// and the decisions, one a line.
std::ostream &operator<<(std::ostream &stream, const OrvToneHelperResults &results);
