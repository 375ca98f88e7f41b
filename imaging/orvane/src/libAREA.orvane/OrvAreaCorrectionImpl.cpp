/*
 * Frees the image windows of an eye pair's two correctors, answers queries about the two eyes and
 * writes the pair as text. Both queries test the automatic flag first and return an error when it
 * is clear. The text form follows the same flag and leaves out the details of each eye for a pair
 * that is not automatic.
 */
#include "OrvAreaCorrectionImpl.h"

#include "orvNoError.h"

namespace orv_area_correction_impl {

const char *const kOrvAreaCorrectionImplFile = "src\\libAREA.orvane\\OrvAreaCorrectionImpl";
const char *const kNotAutomatic = "Correction is not an automatically detected one";

void printEye(std::ostream &stream, const char *side, bool cancelled, float level, const OrvAreaRect &rectangle,
              float seedX, float seedY, double prescale, double ySigma, double hSigma, double satSigma, double size) {
  stream << "  " << side << " correction " << (cancelled ? "is canceled" : "is not canceled") << "\n"
         << "    level=" << level << "\n"
         << "    rectangle=" << rectangle << "\n"
         << "    seed (" << seedX << "," << seedY << ") \n"
         << "    facePrescale=" << prescale << "\n"
         << "    Ysigma=" << ySigma << "\n"
         << "    Hsigma=" << hSigma << "\n"
         << "    SatSsigma=" << satSigma << "\n"
         << "    Size=" << size << "\n";
}

}  // namespace orv_area_correction_impl

// The corners are written left-top first, as in "[(0.1, 0.2), (0.3, 0.4)]"; the numbers are
// fractions of the analysed image, not pixels.
std::ostream &operator<<(std::ostream &stream, const OrvAreaRect &rectangle) {
  return stream << "[(" << rectangle.left << ", " << rectangle.top << "), (" << rectangle.right << ", "
                << rectangle.bottom << ")]";
}

OrvAreaCorrectionImpl::~OrvAreaCorrectionImpl() {
  // The correctors' windows are theirs; the regions they point into are not.
  leftCorrector.Free_Images();
  rightCorrector.Free_Images();
}

OrvErrorPtr OrvAreaCorrectionImpl::getAutomaticIsCanceled(bool &left, bool &right) const {
  using namespace orv_area_correction_impl;
  // On this path left and right keep whatever the caller had in them, so the returned error has to
  // be checked before they are read.
  if (automatic == 0)
    return OrvError::createFromString(1, "OrvAreaCorrectionImpl::getAutomaticIsCanceled", kNotAutomatic,
                                      kOrvAreaCorrectionImplFile, __LINE__);
  left = leftCancelled != 0;
  right = rightCancelled != 0;
  return orvNoError;
}

OrvErrorPtr OrvAreaCorrectionImpl::getAutomaticCorrectionLevels(float &left, float &right) const {
  using namespace orv_area_correction_impl;
  if (automatic == 0)
    return OrvError::createFromString(1, "OrvAreaCorrectionImpl::getAutomaticCorrectionLevels", kNotAutomatic,
                                      kOrvAreaCorrectionImplFile, __LINE__);
  // A level is handed out even for an eye that is cancelled; a caller that needs only live eyes
  // must also ask getAutomaticIsCanceled.
  left = leftLevel;
  right = rightLevel;
  return orvNoError;
}

std::ostream &OrvAreaCorrectionImpl::print(std::ostream &stream) const {
  using orv_area_correction_impl::printEye;
  stream << "Begin OrvAreaCorrection \n"
         << (automatic != 0 ? "  is " : "  is not ") << "automatic \n"
         << (cancelled != 0 ? "  is " : "  is not ") << "canceled \n"
         << "  rectangle=" << rectangle << "\n";
  if (automatic != 0) {
    // The plain seedX and seedY belong to the left eye, while the right eye has its own pair. The
    // prescale is one value for the whole face, so it is printed under both eyes.
    printEye(stream, "left", leftCancelled != 0, leftLevel, leftRectangle, seedX, seedY, facePrescale, leftYSigma,
             leftHSigma, leftSatSigma, leftSize);
    printEye(stream, "right", rightCancelled != 0, rightLevel, rightRectangle, rightSeedX, rightSeedY, facePrescale,
             rightYSigma, rightHSigma, rightSatSigma, rightSize);
  }
  // The indicator is optional, so it is tested before it is dereferenced.
  if (indicator)
    stream << "Begin Severity Indicator\n" << *indicator << "\nEnd severity indicator\n";
  else
    stream << "Severity indicator is NULL\n";
  return stream << "End OrvAreaCorrection\n";
}
