/*
 * Gives the final verdict on a region whose eye pair is known. Without the face detector the
 * pair's discriminant decides alone; in training every pair is accepted; otherwise the LVQ
 * classifier weighs the pair's discriminant and verifier score together.
 */
#include "RE_Detect.h"
#include "RE_Distance_Ratio.h"
#include "RE_LVQData.h"
#include "RE_Parameters.h"
#include "RE_RealImage.h"
#include "RE_SkinRegion.h"

template <class T>
void RE_Detect<T>::Decide(RE_SkinRegion &region) const {
  const RE_Parameters &p = *parameters;
  RE_EyePair &pair = region.pair;
  if (p.ApplyFaceDetector == 0) {
    region.isRedeye = pair.Discriminant() >= p.MinResultsDiscriminant ? 1 : 0;
    return;
  }
  if (p.Training != 0 || p.CombinedTraining != 0) {
    region.compositeDiscriminant = 1.0;
    region.isRedeye = 1;
    return;
  }
  region.isRedeye = 0;
  // The region stays rejected and its compositeDiscriminant is not touched on this path.
  if (p.lvqData == nullptr || p.FaceVerifierType != 2 || pair.faceVerifier < p.MinFaceDetectorScore) return;

  const double input[3] = {0.0, pair.discriminant, pair.faceVerifier};
  // The same vector is also left in the region's shared cube, if it has one, which must cover 0 to
  // 2.
  if (region.lvqInput.cube != nullptr)
    for (std::int32_t i = 0; i < 3; ++i) *region.lvqInput.At(i) = input[i];
  RE_RealImageRef x(RE_RealImage::create("LVQ input", 0, 2, 1, 1, 1, 1, 0.0, 0.0));
  if (x.get() == nullptr) return;
  for (std::int32_t i = 0; i < 3; ++i) x.get()->at(1, 1, i) = input[i];
  double dA = 0.0, dB = 0.0;
  p.lvqData->classify(*x.get(), dA, dB, true);
  region.compositeDiscriminant = RE_Distance_Ratio(dA, dB);
  // A ratio equal to the minimum still counts as red eye.
  region.isRedeye = region.compositeDiscriminant >= p.MinLVQDistanceRatio ? 1 : 0;
}

template void RE_Detect<unsigned char>::Decide(RE_SkinRegion &) const;
template void RE_Detect<short>::Decide(RE_SkinRegion &) const;
