// The tuning of the belief-map sharpening filter, as its operand carries it
// and its image operation hands it to the filter.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class BBASParameters {
 public:
  virtual ~BBASParameters() = default;

  std::string key = "BBAS-default";
  std::string version = "02-02-2004";
  float backGroundGain = 1.0f;
  float noisyGain = 1.0f;
  bool bBetterSNR = true;
  float gaussianFilterSize = 1.0f;
  bool bSharpenMaxBelief = false;
  std::int16_t minEdgeValue = 0;
  float core = 16.0f;
  bool bApplySqrt = false;
  bool bAmosOnly = false;
  bool bNoAmos = false;
  std::int16_t amosWindowSize = 3;
  float amosSlope = 2.5f;
  float noisySNRHigh = 5.0f;
  float noisySNRLow = 2.0f;
  bool bBetterEdge = false;
  std::int16_t hpAttenuate = -1;
  std::int16_t noiseAverageDown = 1;
  std::int16_t noiseBlur = 5;
  float noiseAverageDownScale = 1.0f;
  float minNoiseTableValue = 0.0f;
};

// "#BBASsParameters:" and one tab-indented "LABEL = value" line per field,
// the noise blur last.
std::ostream &operator<<(std::ostream &stream, const BBASParameters &parameters);
