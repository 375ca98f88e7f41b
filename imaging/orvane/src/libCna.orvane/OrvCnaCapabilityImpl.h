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
#include <ostream>
#include <string>

#include "OrvCapability.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvCnaParams.h"
#include "OrvCnaResults.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvCnaCapabilityImpl : public OrvObject {
 public:
  // The record is copied and validated; a failure is the status (105).
  explicit OrvCnaCapabilityImpl(const OrvCnaParams &record);
  // Without a record, the one the cache holds under "cna-default-default"
  // (the default record when it holds none); the scene must belong to an
  // order. The key is not used.
  OrvCnaCapabilityImpl(const OrvScenePtr &scene, const std::string &key, const OrvCnaParams *record = nullptr);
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

  // Validation, fresh arrays for the image, the core; unless the facade
  // keeps data only the histograms and the tone scale survive. The image
  // holds three pixel-interleaved signed 16-bit samples a pixel. The scene
  // is not used.
  OrvErrorPtr analyze(const OrvScenePtr &scene, OrvCapability *facade, const OrvImageData &image);
  // A new pack "cna": the forward matrix, the first 4096 entries of the
  // tone scale, the inverse matrix.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr getParams(OrvCnaParams &record) const;
  // The pointers still name the implementation's arrays.
  OrvErrorPtr getResults(OrvCnaResults &record) const;
  static std::ostream &printResults(std::ostream &stream, const OrvCnaResults &results, std::int32_t histSize);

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
