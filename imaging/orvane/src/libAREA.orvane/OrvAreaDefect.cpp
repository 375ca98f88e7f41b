/*
 * Carries one eye record to and from its tag form and prints it for diagnosis. A single walk over
 * the members serves both directions, because the visitor is given the members themselves; the
 * operand calls it for each defect when writing, and on one working record when reading. The two
 * scores and the candidate number are printed but have no tag, so a record read from a stream does
 * not get them from there.
 */
#include "OrvAreaDefect.h"

void OrvAreaDefect::fields(OrvFieldVisitor &visitor) {
  visitor.i16(201, centerX);
  visitor.i16(202, centerY);
  visitor.i16(203, imageWidth);
  visitor.i16(204, imageHeight);
  // The position in this array decides the tag: entry i gets 205 + i, so defectY is 205 and
  // facePrescale, the twentieth entry, is 224. Reordering or inserting entries would make existing
  // streams fill the wrong members, and a twenty-first entry would collide with tag 225.
  double *const doubles[] = {&defectY,
                             &defectH,
                             &defectSat,
                             &skinY,
                             &skinH,
                             &skinSat,
                             &interEyeDistance,
                             &correctionLevel,
                             &indicatorAverageDefectSize,
                             &indicatorSizeScore,
                             &indicatorYScore,
                             &indicatorHScore,
                             &indicatorSatScore,
                             &indicatorFitScore,
                             &indicatorScore,
                             &ySigma,
                             &hSigma,
                             &satSigma,
                             &defectSize,
                             &facePrescale};
  std::int32_t tag = 205;
  for (double *value : doubles) visitor.f64(tag++, *value);
  // The type has to stay the last tag of a record, since the operand takes 225 as the sign that
  // the record is complete and stores it.
  visitor.i32(225, defectType);
}

std::ostream &operator<<(std::ostream &stream, const OrvAreaDefect &d) {
  // The unset value -1 prints as "Unknown", like any other number outside 0 to 2.
  const char *type = d.defectType == 0   ? "Automatic Left"
                     : d.defectType == 1 ? "Automatic Right"
                     : d.defectType == 2 ? "Manual"
                                         : "Unknown";
  return stream << "  OrvAreaDefect center=(" << d.centerX << ", " << d.centerY << "),\n"
                << "    imageSize=(" << d.imageWidth << ", " << d.imageHeight << "),\n"
                << "    defect type=" << type << "\n"
                << "    defect Y, H, Sat=(" << d.defectY << ", " << d.defectH << ", " << d.defectSat << "),\n"
                << "    skin Y, H, Sat=(" << d.skinY << ", " << d.skinH << ", " << d.skinSat << "),\n"
                << "    interEyeDistance=" << d.interEyeDistance << ", \n"
                << "    correctionLevel=" << d.correctionLevel << "\n"
                << "    indicatorAverageDefectSize=" << d.indicatorAverageDefectSize << "\n"
                << "    indicatorSizeScore=" << d.indicatorSizeScore << "\n"
                << "    indicatorYScore=" << d.indicatorYScore << "\n"
                << "    indicatorHScore=" << d.indicatorHScore << "\n"
                << "    indicatorSatScore=" << d.indicatorSatScore << "\n"
                << "    indicatorFitScore=" << d.indicatorFitScore << "\n"
                << "    indicatorScore=" << d.indicatorScore << "\n"
                << "    ySigma=" << d.ySigma << "\n"
                << "    hSigma=" << d.hSigma << "\n"
                << "    satSigma=" << d.satSigma << "\n"
                << "    defectSize=" << d.defectSize << "\n"
                << "    facePrescale=" << d.facePrescale << "\n"
                << "    defectScore=" << d.defectScore << "\n"
                << "    resultScore=" << d.resultScore << "\n"
                << "    candidateNumber=" << d.candidateNumber << "\n";
}
