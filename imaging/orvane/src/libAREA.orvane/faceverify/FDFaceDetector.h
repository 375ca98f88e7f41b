// The face detector the red-eye detector builds for one detection run on
// its face detection data; it keeps no state of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "FDFaceDetectorImpl.h"
#include "FDTFVData.h"

class FDFaceDetector {
 public:
  // Without data there is no implementation and nothing is verified.
  explicit FDFaceDetector(FDTFVData *data);
  FDFaceDetector(const FDFaceDetector &) = delete;
  FDFaceDetector &operator=(const FDFaceDetector &) = delete;
  virtual ~FDFaceDetector();

  virtual bool warpMirrored(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                            FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows, std::int32_t columns);
  virtual bool warp(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                    FDWarpList &warps, std::int32_t rows, std::int32_t columns);
  virtual std::unique_ptr<FDWarpList> computeWarps(const FDEyePairList &detected, const FDEyePairList &canonical,
                                                   std::uint8_t f, std::int32_t n);

  // One candidate per eye pair of the data's list; null without an
  // implementation or a ready verifier.
  std::unique_ptr<FDFaceCandidateList> verifyEyePairs(const IemImage &image);

  FDFaceDetectorImpl *implementation() const { return impl.get(); }

 private:
  std::unique_ptr<FDFaceDetectorImpl> impl;
};
