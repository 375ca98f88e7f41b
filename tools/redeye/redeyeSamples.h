// Feature vectors the red-eye engine measures on labelled synthetic
// pictures, run in training mode (every discriminant 1, so nothing is
// thrown away by a model not trained yet): faces, candidates at the first
// and second stage, eye pairs, and the results' face-verifier scores.
#pragma once

#include <vector>

#include "JImage.h"
#include "redeyePortrait.h"

class RE_Parameters;

using RedeyeFeatures = std::vector<double>;  // features 1..D at 0..D-1

struct RedeyeClassSamples {
  std::vector<RedeyeFeatures> yes, no;
};

// A winning eye pair: its features, its pair score and the verifier's score;
// `yes` when it lies on both pupils of one face, `ordered` when besides its
// left candidate is on the face's left pupil (the order the verifier takes).
struct RedeyePairSample {
  RedeyeFeatures features;
  double score, faceVerifier;
  bool yes;
  bool ordered;
};

struct RedeyeSamples {
  RedeyeClassSamples face, defect1, defect2, pair;
  std::vector<RedeyePairSample> results;
};

// Skin selection and detection of one picture with the training set
// `parameters`; the measures land in `samples`, labelled by `truth`.
// False when the engine failed on it.
bool collectRedeyeSamples(const RE_Parameters &parameters, const JImage16 &picture,
                          const std::vector<RedeyeEyes> &truth, RedeyeSamples &samples);
