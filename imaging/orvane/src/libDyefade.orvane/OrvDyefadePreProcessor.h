// The first stage of the dye-fade analysis. On float planes of the analysis
// image (8-bit scale: a 12-bit sample s is s / 16) it finds the picture area
// inside any frame border, neutralises the darkest and brightest few per
// cent of the picture with a per-channel linear correction (autoGo), fits a
// cubic curve per channel along the tone range (vari-curve), and rewrites
// the analysis image in place through one 4096-entry table per channel.
// Later stages measure the rewritten image.
#pragma once

#include <cstdint>

#include "OrvDyefadePlaneSet.h"
#include "OrvDyefadeResults.h"
#include "OrvError.h"

struct OrvImageData;

class OrvDyefadePreProcessor {
 public:
  static constexpr std::int32_t kLutSize = 4096;

  // Reads the image into analysisPlanes; a failure is kept as the status
  // and leaves the object unusable.
  explicit OrvDyefadePreProcessor(OrvImageData &image);

  const OrvErrorPtr &getStatus() const { return status; }

  // autoGo, vari-curve and the table rewrite; analysisPlanes are released
  // in every case.
  OrvErrorPtr calculatePreProcessor();
  OrvErrorPtr autoCrop(const OrvDyefadePlaneSet &planes);
  OrvErrorPtr calculateAutoGo();
  OrvErrorPtr calculateVariCurve();
  OrvErrorPtr applyAnalysisTooOriginalImage();
  OrvErrorPtr copyResults(OrvDyefadeResults &results) const;

  // The table of one channel (0 R, 1 G, 2 B) from the linear correction and,
  // when on, the channel's curve.
  void buildLut(std::int32_t channel, std::int16_t *entries) const;

  // The channel of the smallest score; a later channel only when strictly
  // smaller, so ties keep R before G before B.
  static std::int32_t bestChannel(const double score[3]);
  // Whether the cubic c0 + c1 x + c2 x^2 + c3 x^3 rises everywhere from lo
  // to hi.
  static bool curveRises(const float c[4], float lo, float hi);
  static void findMinMax(const float *values, std::size_t count, float &largest, float &smallest);
  // Marks with -100 in all three crop planes every crop pixel that is not
  // strictly inside each channel's truncated smallest and largest value, so
  // that clipped highlights and blocked shadows stay out of the statistics.
  void excludeCropExtremes();
  void copyCropRegion(const OrvDyefadePlaneSet &source, OrvDyefadePlaneSet &crop, std::int32_t top,
                      std::int32_t left, std::int32_t rows, std::int32_t columns);

  std::int32_t mxbFlag = 0;
  float variCurveOn = 0.0f;
  float redGain = 1.0f, redOffset = 0.0f, greenGain = 1.0f, greenOffset = 0.0f, blueGain = 1.0f, blueOffset = 0.0f;
  float loLevel[3] = {0.0f, 0.0f, 0.0f};
  float hiLevel[3] = {0.0f, 0.0f, 0.0f};
  float strength = 0.0f;
  float lowSpread = 0.0f;
  float highSpread = 0.0f;
  float curve[3][4] = {};
  std::int32_t bands = 0;
  std::int32_t bitsPerPixel = 0;
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t pixelCount = 0;
  std::int32_t cropHeight = 0;
  std::int32_t cropWidth = 0;
  std::int32_t cropCount = 0;
  OrvImageData *image = nullptr;
  OrvDyefadePlaneSet analysisPlanes;
  OrvDyefadePlaneSet cropPlanes;

 private:
  float gain(std::int32_t channel) const;
  float offset(std::int32_t channel) const;
  // Steps of calculateAutoGo and calculateVariCurve, after their planes.
  void runAutoGo(float *sums, OrvDyefadePlaneSet &input, OrvDyefadePlaneSet &output);
  void runVariCurve(float *neutral, OrvDyefadePlaneSet &hueChroma);

  OrvErrorPtr status;
};
