/*
 * Measures the red-eye detector on rendered pictures whose eye positions are known.
 * redeyeEvaluationGroups draws the pictures with their truth, evaluateRedeye runs face finding and
 * then detection on each, and tally compares the resulting regions with the truth. A red-eyed face
 * that isn't found is booked under the furthest stage it reached, which stageOf works out from the
 * scores left in the region. redeyeTallyText turns the sums of a group into lines for printing.
 */
#include "redeyeEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RE_Detect.h"
#include "RE_DetectionMapping.h"
#include "RE_Parameters.h"
#include "RE_Select.h"
#include "RE_SkinRegion.h"
#include "redeyeTruth.h"

namespace redeye_evaluation {

// Not the training seed: these pictures are new to the trained data.
constexpr std::uint32_t kSeed = 31337u;
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPerGroup = 20;

// Lets a unique_ptr release a region list through Delete_List, also when a picture is given up
// halfway.
struct ListDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};

RedeyeEvaluationPicture portrait(const std::vector<RedeyeFace> &faces, RedeyeRandom &random) {
  RedeyeEvaluationPicture out;
  out.picture = renderPortrait(kWidth, kHeight, faces, random, &out.truth);
  return out;
}

// Two faces side by side, one in each half.
std::vector<RedeyeFace> twoFaces(RedeyeRandom &random, bool redEyes) {
  RedeyeFace a = randomFace(kWidth / 2, kHeight, random, redEyes), b = randomFace(kWidth / 2, kHeight, random, redEyes);
  // Both faces were laid out for the left half; this shift moves the second into the right one.
  b.centerX += kWidth / 2.0;
  return {a, b};
}

// One of the distractors, by turn.
void distract(RedeyeFace &face, int turn) {
  switch (turn % 4) {
    case 0: face.blotches = 4; break;
    case 1: face.eyeSideSpots = true; break;
    case 2: face.earrings = true; break;
    default: face.redNearby = 3; break;
  }
}

// Whether the face's candidates cover both pupils. Without a pair the
// detector leaves them where it found them, in the padded detection image
// of the face box.
bool candidatesOnBothPupils(const RE_Parameters &p, const Face &face, const RedeyeEyes &eyes) {
  // The border the filter windows need: windows of 5, 3 and 3 give (5 + 12 - 3) / 2 = 7. The
  // larger of this and Pad is taken as the offset of the detection image, and it has to agree with
  // the detector's own padding for the candidates to land on the right picture positions.
  const double margin = (p.W_peak + 2 * (p.W_close + p.W_open) - 3) / 2;
  const double offset = std::max<double>(p.Pad, margin);
  bool seen[3] = {false, false, false};
  for (std::int32_t i = 0; face.candidates != nullptr && i < face.candidateCount; ++i) {
    const RE_Candidate &c = face.candidates[i];
    const RE_DetectionMapping picture(face, offset);
    // redeyePupilAt serves as the index here: 0 for neither pupil, 1 for the left and 2 for the
    // right.
    seen[redeyePupilAt(picture.x(c.center[0]), picture.y(c.center[1]), eyes)] = true;
  }
  return seen[1] && seen[2];
}

// How far a red-eyed face got: the stage that lost it, or `count` when it
// was found.
RedeyeMiss stageOf(const RE_Parameters &p, const RE_SkinRegion &region, const RedeyeEyes &eyes) {
  // The tests run in the order of the detector's stages, so the first that fails names the loss.
  // Written as a negated condition, this one also counts a discriminant that is not a number as a
  // failure.
  if (!(region.face.discriminant >= p.MinFaceDiscriminant && region.face.rank <= p.MaxBestSkinRegions))
    return RedeyeMiss::faceScore;
  // Without a positive score the region's pair is not looked at; its candidates tell whether the
  // pupils were missed or merely not paired.
  if (!(region.score > 0.0)) return candidatesOnBothPupils(p, region.face, eyes) ? RedeyeMiss::noPair
                                                                                  : RedeyeMiss::candidates;
  const int a = redeyePupilAt(region.pair.leftDefect, eyes), b = redeyePupilAt(region.pair.rightDefect, eyes);
  // Both defects on the same pupil are as wrong as one on no pupil.
  if (a == 0 || b == 0 || a == b) return RedeyeMiss::wrongPair;
  // Acceptance is tested before the verifier's score, so an accepted region counts as found
  // whatever that score is.
  if (region.isRedeye != 0) return RedeyeMiss::count;
  if (region.pair.faceVerifier < p.MinFaceDetectorScore) return RedeyeMiss::verifier;
  return RedeyeMiss::decision;
}

// The tolerance holds for each axis separately, so a centre 2 px off in both still passes. Either
// defect may be on either eye.
bool centresOnPupils(const RE_EyePair &pair, const RedeyeEyes &eyes) {
  const auto within = [](const RE_Candidate &c, double x, double y) {
    return std::abs(c.center[0] - x) <= 2.0 && std::abs(c.center[1] - y) <= 2.0;
  };
  return (within(pair.leftDefect, eyes.leftX, eyes.leftY) && within(pair.rightDefect, eyes.rightX, eyes.rightY)) ||
         (within(pair.rightDefect, eyes.leftX, eyes.leftY) && within(pair.leftDefect, eyes.rightX, eyes.rightY));
}

// Adds one picture to the tally. Regions are read from index 1 up to and including `last`; entry 0
// is not looked at.
void tally(const RE_Parameters &p, const RE_SkinRegion *regions, std::int32_t last,
           const std::vector<RedeyeEyes> &truth, RedeyeTally &into) {
  for (const RedeyeEyes &eyes : truth) {
    if (!eyes.red) continue;
    ++into.redFaces;
    // The furthest stage any region boxing the face reached.
    RedeyeMiss best = RedeyeMiss::skin;
    const RE_SkinRegion *found = nullptr;
    for (std::int32_t r = 1; r <= last; ++r) {
      const RE_SkinRegion &region = regions[r];
      if (region.face.area == 0 || !redeyeBoxesFace(region.face, eyes)) continue;
      const RedeyeMiss stage = stageOf(p, region, eyes);
      // The comparison relies on RedeyeMiss being declared from the earliest stage to the latest,
      // with `count` at the end.
      if (static_cast<int>(stage) > static_cast<int>(best)) best = stage;
      if (stage == RedeyeMiss::count && found == nullptr) found = &region;
    }
    if (found == nullptr) {
      // `best` can't be `count` here, because a region reaching that stage would have set `found`;
      // the index stays within the real stages.
      ++into.misses[static_cast<int>(best)];
      continue;
    }
    ++into.found;
    for (const RE_Candidate *c : {&found->pair.leftDefect, &found->pair.rightDefect}) {
      // stageOf has already made sure that the two defects lie on different pupils, so one that
      // isn't on the left is on the right.
      const bool left = redeyePupilAt(*c, eyes) == 1;
      into.offsetX += c->center[0] - (left ? eyes.leftX : eyes.rightX);
      into.offsetY += c->center[1] - (left ? eyes.leftY : eyes.rightY);
    }
    if (centresOnPupils(found->pair, eyes)) ++into.onTheEyes;
  }
  for (std::int32_t r = 1; r <= last; ++r) {
    const RE_SkinRegion &region = regions[r];
    if (region.isRedeye == 0) continue;
    // An accepted region is right only if its pair covers both pupils of one red-eyed face. A pair
    // across two faces or on dark eyes is wrong, while a second region on a face already found is
    // not.
    const bool onAFace = std::any_of(truth.begin(), truth.end(), [&](const RedeyeEyes &eyes) {
      const int a = redeyePupilAt(region.pair.leftDefect, eyes), b = redeyePupilAt(region.pair.rightDefect, eyes);
      return eyes.red && a != 0 && b != 0 && a != b;
    });
    if (!onAFace) ++into.wrongRegions;
  }
}

}  // namespace redeye_evaluation

const char *redeyeMissName(RedeyeMiss miss) {
  switch (miss) {
    case RedeyeMiss::skin: return "skin region";
    case RedeyeMiss::faceScore: return "face score";
    case RedeyeMiss::candidates: return "candidates";
    case RedeyeMiss::noPair: return "no pair";
    case RedeyeMiss::wrongPair: return "wrong pair";
    case RedeyeMiss::verifier: return "verifier";
    case RedeyeMiss::decision: return "decision";
    default: return "found";
  }
}

std::vector<RedeyeEvaluationGroup> redeyeEvaluationGroups() {
  namespace re = redeye_evaluation;
  // One generator runs through all groups, so changing a draw or the order of the pictures alters
  // the pictures drawn after it.
  RedeyeRandom random(re::kSeed);
  std::vector<RedeyeEvaluationGroup> groups(4);
  groups[0].name = "single portraits";
  groups[1].name = "two-face layouts";
  groups[2].name = "portraits with distractors";
  groups[3].name = "negatives";
  for (int i = 0; i < re::kPerGroup; ++i) {
    groups[0].pictures.push_back(re::portrait({randomFace(re::kWidth, re::kHeight, random, true)}, random));
    groups[1].pictures.push_back(re::portrait(re::twoFaces(random, true), random));
    RedeyeFace distracted = randomFace(re::kWidth, re::kHeight, random, true);
    // Twenty pictures over four distractors give five of each.
    re::distract(distracted, i);
    groups[2].pictures.push_back(re::portrait({distracted}, random));
  }
  // Negatives: dark-eyed faces with each distractor, red objects alone,
  // red dots on skin-coloured cloth.
  for (int i = 0; i < 2 * re::kPerGroup; ++i) {
    // Of the 40 negatives, each of the five kinds gets 8. They have no red-eyed face in their
    // truth, so any region accepted on them counts as wrong.
    const int kind = i % 5;
    if (kind == 3) {
      groups[3].pictures.push_back({renderRedObjects(re::kWidth, re::kHeight, random), {}});
    } else if (kind == 4) {
      groups[3].pictures.push_back({renderRedSkinTexture(re::kWidth, re::kHeight, random), {}});
    } else {
      RedeyeFace face = randomFace(re::kWidth, re::kHeight, random, false);
      // Kind 2 stands for two distractors: i = 2 gives earrings and i = 7 red spots nearby,
      // alternating from there.
      re::distract(face, kind == 2 ? 2 + i % 2 : kind);
      groups[3].pictures.push_back(re::portrait({face}, random));
    }
  }
  return groups;
}

RedeyeTally evaluateRedeye(const RE_Parameters &parameters, const RedeyeEvaluationGroup &group) {
  namespace re = redeye_evaluation;
  RedeyeTally out;
  for (const RedeyeEvaluationPicture &item : group.pictures) {
    ++out.pictures;
    const JImage16 *picture = item.picture.get();
    // A picture that couldn't be rendered gives a null list too, so the test below covers both
    // failures.
    std::unique_ptr<RE_SkinRegion, re::ListDeleter> regions(
        picture == nullptr ? nullptr
                           : RE_Select::New_Regions(&parameters, picture->name, picture->width, picture->height, 0));
    if (regions == nullptr) {
      ++out.failures;
      continue;
    }
    RE_Select selector(&parameters);
    RE_Detect<short> detector(&parameters);
    // Face finding must come first, as detection works on the regions it fills; if it fails,
    // detection is not run. The red eyes of a failed picture are not added to redFaces, so the
    // found and missed numbers cover only pictures that went through.
    if (selector.Find_Faces(*picture, regions.get()) != 0 ||
        detector.Detect_All_Redeyes(*picture, regions.get(), selector, nullptr) != 0) {
      ++out.failures;
      continue;
    }
    const std::int32_t last =
        std::min<std::int32_t>(parameters.MaxSkinRegions, RE_SkinRegion::List_Size(regions.get()));
    re::tally(parameters, regions.get(), last, item.truth, out);
  }
  return out;
}

std::string redeyeTallyText(const std::string &name, const RedeyeTally &tally) {
  char line[256];
  std::snprintf(line, sizeof line, "%s: %d pictures, %d red-eyed faces, %d found, %d with both centres within 2 px, "
                "%d wrong red-eye regions, %d failures\n", name.c_str(), tally.pictures, tally.redFaces, tally.found,
                tally.onTheEyes, tally.wrongRegions, tally.failures);
  std::string text = line;
  if (tally.found > 0) {
    // Two centres are summed for each face found, hence the factor 2. The offsets are signed, so
    // errors to opposite sides cancel: this shows a steady shift, not the scatter.
    std::snprintf(line, sizeof line, "  mean centre offset from the pupils: %.2f, %.2f px\n",
                  tally.offsetX / (2 * tally.found), tally.offsetY / (2 * tally.found));
    text += line;
  }
  const int missed = tally.redFaces - tally.found;
  if (missed > 0) {
    text += "  missed at:";
    // These numbers add up to `missed`, since each red-eyed face is either found or booked under
    // exactly one stage.
    for (int m = 0; m < static_cast<int>(RedeyeMiss::count); ++m)
      if (tally.misses[m] > 0) text += std::string(" ") + redeyeMissName(static_cast<RedeyeMiss>(m)) + " " +
                                       std::to_string(tally.misses[m]);
    text += "\n";
  }
  return text;
}
