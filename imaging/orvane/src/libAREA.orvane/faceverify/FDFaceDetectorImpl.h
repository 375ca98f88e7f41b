// The verification a face detector runs, by verifier kind.
#pragma once

#include <cstdint>
#include <memory>

#include "FDEyePairList.h"
#include "FDFaceCandidateList.h"
#include "FDRegionList.h"
#include "FDWarpList.h"
#include "IemImage.h"
#include "warpPatches.h"

class FDFaceDetectorImpl {
 public:
  FDFaceDetectorImpl() = default;
  FDFaceDetectorImpl(const FDFaceDetectorImpl &) = delete;
  FDFaceDetectorImpl &operator=(const FDFaceDetectorImpl &) = delete;
  virtual ~FDFaceDetectorImpl() = default;

  virtual std::unique_ptr<FDWarpList> computeWarps(const FDEyePairList &detected, const FDEyePairList &canonical,
                                                   std::uint8_t f, std::int32_t n) = 0;
  // False when there is nothing to cut for.
  virtual bool warpMirrored(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                            FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows, std::int32_t columns) = 0;
  virtual bool warp(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                    FDWarpList &warps, std::int32_t rows, std::int32_t columns) = 0;
  // Kept for detectors that search a range of sizes; this one does not.
  virtual void setSearchRange(std::int32_t, std::int32_t) {}
  // The new lists belong to the caller; null when nothing could be
  // verified.
  virtual std::unique_ptr<FDFaceCandidateList> verifyInRegion(const IemImage &image,
                                                              std::unique_ptr<FDRegionList> regions) = 0;
  virtual std::unique_ptr<FDFaceCandidateList> verifyEyePairs(const IemImage &image) = 0;
  virtual std::unique_ptr<FDFaceCandidateList> verifyEyePairsWorst(const IemImage &image) = 0;
  virtual std::unique_ptr<FDFaceCandidateList> verifyPatch(const IemImage &image) = 0;

  std::int32_t firstScale = 0;
  std::int32_t scaleCount = 1;
};
