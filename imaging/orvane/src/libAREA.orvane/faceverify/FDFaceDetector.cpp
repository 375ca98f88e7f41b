/*
 * Forwards warping and verification to an implementation chosen at construction. Without data no
 * implementation exists, and the calls then answer false or null rather than fail, so callers must
 * test the result.
 */
#include "FDFaceDetector.h"

#include "FDS2FaceDetectorImpl.h"

FDFaceDetector::FDFaceDetector(FDTFVData *data) {
  // The raw pointer is passed on; whether the data is deleted with the detector is decided by the
  // implementation's ownsData flag.
  if (data != nullptr) impl = std::make_unique<FDS2FaceDetectorImpl>(data);
}

FDFaceDetector::~FDFaceDetector() = default;

bool FDFaceDetector::warpMirrored(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                                  FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows,
                                  std::int32_t columns) {
  // Short-circuits without an implementation, leaving the buffers and warps untouched.
  return impl && impl->warpMirrored(source, destination, first, mirrors, warps, rows, columns);
}

bool FDFaceDetector::warp(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                          FDWarpList &warps, std::int32_t rows, std::int32_t columns) {
  return impl && impl->warp(source, destination, first, warps, rows, columns);
}

std::unique_ptr<FDWarpList> FDFaceDetector::computeWarps(const FDEyePairList &detected,
                                                         const FDEyePairList &canonical, std::uint8_t f,
                                                         std::int32_t n) {
  // Null here means there is no implementation, not an empty list of warps.
  return impl ? impl->computeWarps(detected, canonical, f, n) : nullptr;
}

std::unique_ptr<FDFaceCandidateList> FDFaceDetector::verifyEyePairs(const IemImage &image) {
  return impl ? impl->verifyEyePairs(image) : nullptr;
}
