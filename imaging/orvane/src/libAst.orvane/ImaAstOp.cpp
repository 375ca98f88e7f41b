/*
 * Holds the image and the two tables for a kernel and names the first table that is missing, tone
 * before colour.
 */
#include "ImaAstOp.h"

#include "DroskEnv.h"

// Nothing is checked here; a null table is accepted until checkLuts is asked.
ImaAstOp::ImaAstOp(const DroskSmartPtr<Ima2DImage> &image_, const ConstDroskSmartPtr<Tsc1DLut> &toneLut_,
                   const ConstDroskSmartPtr<Tsc1DLut> &colorLut_)
    : image(image_), toneLut(toneLut_), colorLut(colorLut_), mmxPlatform(DroskEnv::isIntelMmx()) {}

ImaAstOp::~ImaAstOp() = default;

const char *ImaAstOp::lutProblem(const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                                 const ConstDroskSmartPtr<Tsc1DLut> &colorLut) {
  if (toneLut.isNull()) return "toneLutPtr is NULL.";
  if (colorLut.isNull()) return "colorLutPtr is NULL.";
  return nullptr;
}

ImaError ImaAstOp::checkLuts(const ConstDroskSmartPtr<Tsc1DLut> &toneLut, const ConstDroskSmartPtr<Tsc1DLut> &colorLut) {
  const char *problem = lutProblem(toneLut, colorLut);
  // Both failures share code 13, so only the sentence tells them apart.
  if (problem != nullptr) return ImaError(13, problem, "ImaAstOp", __LINE__);
  return ImaError(1, "no error.", "ImaAstOp", __LINE__);
}
