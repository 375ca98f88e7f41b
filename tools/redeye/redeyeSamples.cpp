/*
 * Runs one labelled picture through skin selection and detection and files what the engine
 * measured under yes or no for each stage. Face features are read between the two engine steps,
 * candidates and pairs after the second. The labels come from the drawn eyes, not from the
 * engine's scores.
 */
#include "redeyeSamples.h"

#include <memory>

#include "RE_Detect.h"
#include "RE_Parameters.h"
#include "RE_Select.h"
#include "RE_SkinRegion.h"
#include "redeyeTruth.h"

namespace redeye_samples {

// The regions are one list, freed as a whole, on the early returns too.
struct ListDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};

// Moves 1-based features to 0-based and puts 0 for an absent one, so the vectors of a class keep
// one length.
RedeyeFeatures featuresOf(const RE_Vector &v, int count) {
  RedeyeFeatures out;
  for (int i = 1; i <= count; ++i) out.push_back(v.Contains(i) ? v[i] : 0.0);
  return out;
}

// The red eye the candidate lies on: 1 left, 2 right, 0 none.
int redEyeAt(const RE_Candidate &c, const std::vector<RedeyeEyes> &truth) {
  // Dark pupils are passed over, so a candidate on one counts as a no.
  for (const RedeyeEyes &t : truth)
    if (t.red)
      if (const int pupil = redeyePupilAt(c, t); pupil != 0) return pupil;
  return 0;
}

// Whether the face box holds a drawn face and is not much larger.
bool holdsFace(const Face &face, const std::vector<RedeyeEyes> &truth) {
  for (const RedeyeEyes &t : truth)
    if (redeyeBoxesFace(face, t)) return true;
  return false;
}

}  // namespace redeye_samples

bool collectRedeyeSamples(const RE_Parameters &parameters, const JImage16 &picture,
                          const std::vector<RedeyeEyes> &truth, RedeyeSamples &samples) {
  namespace rs = redeye_samples;
  std::unique_ptr<RE_SkinRegion, rs::ListDeleter> regions(
      RE_Select::New_Regions(&parameters, picture.name, picture.width, picture.height, 0));
  if (regions == nullptr) return false;
  RE_Select selector(&parameters);
  if (selector.Find_Faces(picture, regions.get()) != 0) return false;
  const std::int32_t last = std::min<std::int32_t>(parameters.MaxSkinRegions, RE_SkinRegion::List_Size(regions.get()));
  for (std::int32_t r = 1; r <= last; ++r) {
    Face &face = regions.get()[r].face;
    if (face.area == 0) continue;
    face.Fill_Features();
    (rs::holdsFace(face, truth) ? samples.face.yes : samples.face.no).push_back(rs::featuresOf(face.features, 6));
  }
  RE_Detect<short> detect(&parameters);
  // On failure the face samples pushed above stay in the caller's collection.
  if (detect.Detect_All_Redeyes(picture, regions.get(), selector, nullptr) != 0) return false;
  for (std::int32_t r = 1; r <= last; ++r) {
    RE_SkinRegion &region = regions.get()[r];
    Face &face = region.face;
    for (std::int32_t i = 0; face.candidates != nullptr && i < face.candidateCount; ++i) {
      RE_Candidate &c = face.candidates[i];
      c.Fill_Features(1);
      (rs::redEyeAt(c, truth) != 0 ? samples.defect1.yes : samples.defect1.no)
          .push_back(rs::featuresOf(c.features1, 10));
    }
    // Only a region with a positive score contributes a pair and its second-stage candidates.
    if (!(region.score > 0.0)) continue;
    RE_EyePair &pair = region.pair;
    pair.Fill_Features();
    const int left = rs::redEyeAt(pair.leftDefect, truth), right = rs::redEyeAt(pair.rightDefect, truth);
    for (RE_Candidate *c : {&pair.leftDefect, &pair.rightDefect})
      (rs::redEyeAt(*c, truth) != 0 ? samples.defect2.yes : samples.defect2.no)
          .push_back(rs::featuresOf(c->features2, 14));
    // Both candidates on one pupil make a no. Left on pupil 2 and right on pupil 1 give yes, but
    // ordered is then false.
    const bool yes = left != 0 && right != 0 && left != right;
    RedeyeFeatures features = rs::featuresOf(pair.features, 21);
    (yes ? samples.pair.yes : samples.pair.no).push_back(features);
    samples.results.push_back({features, pair.score, pair.faceVerifier, yes, yes && left == 1});
  }
  return true;
}
