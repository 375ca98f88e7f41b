// The tone helper of one scene: measures a frame's luminance histogram and
// the histogram of its edge pixels (pixels whose Laplacian passes a
// threshold found from the Laplacians' own histogram), weighs a candidate
// tone table on both, and lets the tone tree decide how strongly the
// automatic tone correction may act; the Dei tree gives the scene's tone
// contribution to the Dei value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvToneHelperParams.h"
#include "OrvToneHelperResults.h"

class OrvToneHelperCapabilityImpl : public OrvObject {
 public:
  using Params = OrvToneHelperParams;
  using Results = OrvToneHelperResults;

  // With `params`: a copy of it. Without: the parameter file the mapping
  // selects for the scene's context, or the defaults (said as a warning)
  // when none can be selected. A bad field is the status; `name` is not
  // used.
  OrvToneHelperCapabilityImpl(OrvScenePtr scene, const std::string &name, const OrvToneHelperParams *params);
  ~OrvToneHelperCapabilityImpl() override;

  // The number of the first field out of its range, 0 when none is.
  std::int32_t checkParameters() const;

  // Analysis of a frame of three 16-bit bands against `toneLut` (maxValue
  // + 1 entries); `exposureLevel` may be null. The work buffers stay only
  // with `keepBuffers`.
  OrvErrorPtr analyze(const OrvImageData &image, const float *exposureLevel, const std::int16_t *toneLut,
                      bool keepBuffers);
  // Analysis of two histograms made elsewhere (maxValue + 1 counts each).
  OrvErrorPtr analyze(const std::int32_t *luminanceHist, const std::int32_t *edgeHist, const float *exposureLevel,
                      const std::int16_t *toneLut, bool keepBuffers);
  // Walks the Dei tree over the last analysis's metrics.
  OrvErrorPtr evaluateDeiDecisionTree(float &value);

  OrvErrorPtr getParams(OrvToneHelperParams &params) const;
  // The record with references to the implementation's buffers.
  OrvErrorPtr getResults(OrvToneHelperResults &results) const;

  OrvToneHelperParams m_params;
  OrvToneHelperResults m_results;

 private:
  // The record zeroed, and the buffers a frame of width × height needs
  // (only the four histogram-sized ones without a frame); 202 "Failed in
  // 'new'." and no buffers when they cannot be had.
  OrvErrorPtr allocateMemory(std::int32_t width, std::int32_t height);
  void freeMemory();
  void freeWorkMemory();
  // Points the result record at the buffers held (null for the others).
  void showBuffers();
  OrvErrorPtr badField(const char *function, std::int32_t field) const;
  std::int32_t halfWidth() const;

  OrvErrorPtr analyzeImage(const OrvImageData &image);
  // The Laplacian of every inner pixel, row after row without gaps.
  void calcLaplacian(std::int32_t width, std::int32_t height);
  void searchThreshold(std::int32_t width, std::int32_t height, std::int32_t kneeValue);
  OrvErrorPtr calcMetrics();
  OrvErrorPtr calcMetrics(std::int32_t *histogram, OrvToneHelperMetrics &metrics);
  OrvErrorPtr evaluateDecisionTree();
  // The value of a tree metric code over the last metrics.
  double metricValue(std::int32_t metric, double current) const;

  std::vector<std::int16_t> neutralPlane;
  std::vector<std::int16_t> laplacianPlane;
  std::vector<std::int32_t> luminanceHist;
  std::vector<std::int32_t> edgeHist;
  std::vector<std::int32_t> edgeMagnitudeHist;
  std::vector<float> paddedHistogram;
  std::vector<float> gaussianKernel;
  std::vector<float> smoothedHistogram;
  std::vector<std::int16_t> toneLut;
  // Laplacian magnitudes 0 … 32768 (counts, then the counts above each).
  static constexpr std::size_t kMagnitudes = 32769;
  std::vector<std::int64_t> magnitudeCounts;
};
