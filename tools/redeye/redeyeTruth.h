// Whether what the red-eye engine found lies on a drawn face: the labels
// of the training samples and the tallies of the evaluation.
#pragma once

#include "Face.h"
#include "RE_Candidate.h"
#include "redeyePortrait.h"

// The pupil of the face the candidate lies on (within 0.3 eye distances of
// its centre): 1 left, 2 right, 0 neither.
int redeyePupilAt(const RE_Candidate &candidate, const RedeyeEyes &eyes);
// The same for a point, 0-based picture pixels.
int redeyePupilAt(double x, double y, const RedeyeEyes &eyes);
// Whether the face box holds the face's centre and is not much larger
// than the face (4 by 5 eye distances).
bool redeyeBoxesFace(const Face &face, const RedeyeEyes &eyes);
