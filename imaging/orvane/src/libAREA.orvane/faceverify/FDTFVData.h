// The face detection data of the red-eye detector: the base's buffers and
// flags, the eye pairs to be verified and the verifier of the requested
// kind, loaded from the training folder when built. Not thread-safe:
// every verification writes the patch buffers, so callers serialise all
// verification on one object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "FDEyePairList.h"
#include "FDTFVDataBase.h"
#include "FDVerifier.h"
#include "FDWarpList.h"

class FDTFVData : public FDTFVDataBase {
 public:
  // A failed load does not throw: isReady then answers false.
  FDTFVData(const std::string &trainingDir, std::int32_t requestedViews, std::int32_t kind);

  double score(std::int32_t first) override;
  bool isReady() const override;
  // One view, eye order known, no mirrored views, no reorientation.
  void useRedEyeSettings() override;
  virtual FDEyePairList &eyePairs();
  // Kept for callers that choose a scale; the verifier works at one.
  virtual void selectScale(std::int32_t) {}

  void canonicalEyePairs(FDEyePairList &output) const;
  // One similarity transform per view, carrying canonical pair i onto the
  // first detected pair, scaled by their eye distances and turned by the
  // detected pair's angle (row difference times f). Throws
  // std::out_of_range when the canonical list lacks a view's pair.
  static std::unique_ptr<FDWarpList> computeWarps(FDEyePairList detected, FDEyePairList canonical,
                                                  std::uint8_t f, std::int32_t n);
  // The patch buffers for one eye pair: every view, mirrored when
  // mirroredViews is set, all again with the eyes swapped when the eye
  // order is open (from buffer patchSlots / 2 on). Throws
  // std::out_of_range when that needs more than the twelve buffers.
  void cropPatches(const IemTPlane<short> &source, const FDEyePairList &canonical, float r1, float c1, float r2,
                   float c2, std::int32_t rows, std::int32_t columns);
  // The same from 8-bit samples, as their 16-bit copy would give.
  void cropPatches(const IemTPlane<unsigned char> &source, const FDEyePairList &canonical, float r1, float c1,
                   float r2, float c2, std::int32_t rows, std::int32_t columns);

  const FDVerifier &getVerifier() const { return *verifier; }

  std::int32_t kind = 0;

 private:
  template <class T>
  void crop(const IemTPlane<T> &source, const FDEyePairList &canonical, float r1, float c1, float r2, float c2,
            std::int32_t rows, std::int32_t columns);
  template <class T>
  void cutViews(const IemTPlane<T> &source, FDEyePairList &pair, const FDEyePairList &canonical,
                std::int32_t first, std::int32_t rows, std::int32_t columns);

  FDEyePairList eyePairList;
  std::unique_ptr<FDVerifier> verifier;
};
