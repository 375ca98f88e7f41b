// The working part of the contrast-normalising analysis: from a frame's
// analysis image, the edge pixels (a strong Laplacian of luminance), the
// luminance histogram of those pixels, a target distribution whose spread
// is bounded on each side of the pivot, and the monotonic tone scale that
// maps the one onto the other with the pivot kept in place; besides, the
// saturation ("elmo") test of dark, colourful pixels with a bright channel.
//
// The native library lays this object out itself in guest memory and runs
// runAnalysis on it, so runAnalysis reads only `params`, `results` and the
// image, allocates nothing, throws nothing and takes no lock.
#pragma once

#include <cstdint>

#include "OrvCnaParams.h"
#include "OrvCnaResults.h"
#include "OrvImageData.h"
#include "OrvObject.h"

class OrvCnaCapabilityImpl : public OrvObject {
 public:
  // The record is copied and validated; a failure is the status (105).
  explicit OrvCnaCapabilityImpl(const OrvCnaParams &record);
  ~OrvCnaCapabilityImpl() override;

  // Fresh results and every array for a width × height image; on failure
  // nothing is left allocated.
  OrvErrorPtr &allocateMemory(OrvErrorPtr &error, std::int32_t width, std::int32_t height);
  // Every array but the two histograms and the tone scale.
  void freeWork();
  void freeAll();

  // The analysis core over a pixel-interleaved image of three signed 16-bit
  // samples, into the allocated arrays. Never fails.
  OrvErrorPtr &runAnalysis(OrvErrorPtr &error, const OrvImageData &image);

  OrvCnaParams params;
  OrvCnaResults results;
  std::int32_t reserved = 0;

 private:
  // The edge histogram for threshold t; the count of edge pixels.
  std::int32_t countEdges(std::int32_t width, std::int32_t height, std::int32_t t);
  void identityToneScale();
  // One side's fit, target position and densities, and its half of the
  // coarse tone scale.
  void fitSide(std::int32_t nB, std::int32_t pivotBucket, float share, bool dark);
  void elmoTest(const OrvImageData &image);
};
