// Verification with the trained wavelet verifier of a face detection data
// object: each eye pair of the data's list is cut into patches around it in
// a 16-bit copy of the image (its second plane when it has several) and
// scored.
#pragma once

#include "FDFaceDetectorImpl.h"
#include "FDTFVData.h"

class FDS2FaceDetectorImpl : public FDFaceDetectorImpl {
 public:
  explicit FDS2FaceDetectorImpl(FDTFVData *data) : data(data) {}
  // Deletes the data only when it owns it.
  ~FDS2FaceDetectorImpl() override;

  std::unique_ptr<FDWarpList> computeWarps(const FDEyePairList &detected, const FDEyePairList &canonical,
                                           std::uint8_t f, std::int32_t n) override;
  bool warpMirrored(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                    FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows, std::int32_t columns) override;
  bool warp(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first, FDWarpList &warps,
            std::int32_t rows, std::int32_t columns) override;
  // Verifies the data's eye pairs, given relative to the cursor rectangle
  // (left, top, right, bottom, inclusive), inside it; the one candidate of
  // the last pair moved back into image coordinates. The rectangles are
  // released on return; a rectangle that is empty or leaves the image
  // gives null.
  std::unique_ptr<FDFaceCandidateList> verifyInRegion(const IemImage &image,
                                                      std::unique_ptr<FDRegionList> regions) override;
  // One candidate per eye pair, the better score of the two eye orders
  // when the order is open.
  std::unique_ptr<FDFaceCandidateList> verifyEyePairs(const IemImage &image) override;
  // The same keeping the smaller: the swapped order's score, or -1.0 while
  // the order is known.
  std::unique_ptr<FDFaceCandidateList> verifyEyePairsWorst(const IemImage &image) override;
  // Scores plane 0 of the image as a ready patch (it must pad to 64 x 64,
  // as the 56 x 56 patches do; null otherwise).
  std::unique_ptr<FDFaceCandidateList> verifyPatch(const IemImage &image) override;

  std::int32_t isS2 = 1;
  FDTFVData *data = nullptr;
  bool ownsData = false;

 private:
  std::unique_ptr<FDFaceCandidateList> verify(const IemImage &image, bool worst);
};
