/*
 * Sets up, prints and parses the iris measurements of one eye as labelled text. The writer puts a
 * label word before each value and each circle, and the reader takes them back in the same order:
 * eight integers, three reals, then the iris and the pupil circle. A field added or moved in one
 * operator therefore has to change in the other too.
 */
#include "IrisStats.h"

#include "RE_ReadLabel.h"
#include "RE_TextTokens.h"

// Both circles start as all-zero coefficients (centre (0, 0), radius 0),
// not as the circle's own default: records compare and print that way.
IrisStats::IrisStats()
    : score(0),
      numPixels(0),
      rPupil(0),
      gPupil(0),
      bPupil(0),
      rIris(0),
      gIris(0),
      bIris(0),
      stdOrig(0.0),
      stdEye(0.0),
      eyeProb(0.0),
      iris(0.0, 0.0, 0.0),
      pupil(0.0, 0.0, 0.0) {}

std::ostream &operator<<(std::ostream &out, const IrisStats &s) {
  out << "score " << s.score << " numPixels " << s.numPixels << " rPupil " << s.rPupil << " gPupil " << s.gPupil
      << " bPupil " << s.bPupil << " rIris " << s.rIris << " gIris " << s.gIris << " bIris " << s.bIris
      << " stdOrig " << s.stdOrig << " stdEye " << s.stdEye << " eyeProb " << s.eyeProb << "\n";
  out << "\tIris " << s.iris << "\n";
  out << "\tPupil " << s.pupil;
  out.flush();
  return out;
}

std::istream &operator>>(std::istream &in, IrisStats &s) {
  // The array order is the parse order. Since the label words are not compared, two swapped
  // entries would silently store values in the wrong fields.
  std::int32_t *const integers[] = {&s.score, &s.numPixels, &s.rPupil, &s.gPupil,
                                    &s.bPupil, &s.rIris,     &s.gIris,  &s.bIris};
  for (std::int32_t *field : integers) {
    if (!RE_ReadLabel(in) || !RE_ReadInteger(in, *field)) {
      in.setstate(std::ios::failbit);
      return in;
    }
  }
  double *const reals[] = {&s.stdOrig, &s.stdEye, &s.eyeProb};
  for (double *field : reals) {
    if (!RE_ReadLabel(in) || !RE_ReadReal(in, *field)) {
      in.setstate(std::ios::failbit);
      return in;
    }
  }
  if (!RE_ReadLabel(in)) return in;
  in >> s.iris;
  if (!in || !RE_ReadLabel(in)) return in;
  in >> s.pupil;
  return in;
}
