// The sixteen scene metrics that the Dei tree tests, gathered from the
// other capabilities by the path that computes the Dei value.
#pragma once

#include <cstdint>
#include <ostream>

struct OrvDeiMetricData {
  float DeiLumMax = 0.0f;
  float DeiLumMin = 0.0f;
  float DeiEdgeMax = 0.0f;
  float DeiEdgeMin = 0.0f;
  float DeiFleshButton = 0.0f;
  float DeiExposureLevel = 0.0f;
  float DeiFugcWorkTotal = 0.0f;
  float DeiFugcWorkLow = 0.0f;
  float DeiFugcWorkMid = 0.0f;
  float DeiFugcWorkHigh = 0.0f;
  float DeiExpCorrLow = 0.0f;
  float DeiExpCorrMid = 0.0f;
  float DeiExpCorrHigh = 0.0f;
  float DeiScpLut = 0.0f;
  bool DeiNeuFugc = false;
  std::int16_t DeiAggressiveness = 0;
};

// One line per metric, in the dump's order (flesh, aggressiveness, edges,
// exposure, luminance, the Fugc switch and work, the exposure corrections,
// the SCP table's work).
std::ostream &operator<<(std::ostream &stream, const OrvDeiMetricData &metrics);
