// How well the red-eye detector does with a parameter set on synthetic
// pictures it was not trained on: faces found, centres on the pupils,
// wrong detections, and for every face missed the stage that lost it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "JImage.h"
#include "redeyePortrait.h"

class RE_Parameters;

// The stage that lost a red-eyed face, in the order the detector runs them.
enum class RedeyeMiss {
  skin,       // no skin region boxes the face alone
  faceScore,  // the face's region is not among the promising ones
  candidates, // the region's candidates miss a pupil
  noPair,     // candidates on both pupils, but no pair won: none scored, or the
              // verifier's margin was 0 for every one
  wrongPair,  // the region's best pair is not on the pupils
  verifier,   // the pair is on the pupils but the verifier rejects it
  decision,   // the pair is on the pupils, the verifier passes it, the decision does not
  count
};
const char *redeyeMissName(RedeyeMiss miss);

struct RedeyeEvaluationPicture {
  std::unique_ptr<JImage16> picture;
  std::vector<RedeyeEyes> truth;  // the drawn faces, red-eyed or not
};

struct RedeyeEvaluationGroup {
  std::string name;
  std::vector<RedeyeEvaluationPicture> pictures;
};

struct RedeyeTally {
  int pictures = 0;
  int redFaces = 0;
  int found = 0;          // red-eyed faces with a red-eye region on both pupils (0.3 eye distances)
  int onTheEyes = 0;      // of those, both centres within 2 pixels of the pupils' centres
  int wrongRegions = 0;   // red-eye regions on no red-eyed face's pupils
  // Sums over the found faces' candidates of their centre minus their
  // pupil's centre, pixels: a bias shows in the mean.
  double offsetX = 0.0, offsetY = 0.0;
  int failures = 0;       // pictures the engine failed on
  int misses[static_cast<int>(RedeyeMiss::count)] = {};
};

// The evaluation pictures, made from their own fixed seed (not the
// training one): single portraits, two-face layouts, red-eyed portraits
// with distractors, and negatives (dark-eyed faces with red spots, red
// earrings and red objects beside them, red objects alone, red-on-skin
// cloth).
std::vector<RedeyeEvaluationGroup> redeyeEvaluationGroups();

// Skin selection and detection of every picture of the group.
RedeyeTally evaluateRedeye(const RE_Parameters &parameters, const RedeyeEvaluationGroup &group);

// One line per group and its misses, for people.
std::string redeyeTallyText(const std::string &name, const RedeyeTally &tally);
