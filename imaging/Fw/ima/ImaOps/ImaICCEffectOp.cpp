/*
 * Runs tiles through an ICC transform taken lazily from a value kernel. outputInfo and genRect
 * both go through transform(), so either may come first; outputInfo turns its errors into a failed
 * description, while genRect lets them out as exceptions.
 */
#include "ImaICCEffectOp.h"

#include "ImaDataType.h"
#include "ImaError.h"

namespace ima_icc_effect_op {

const char *const kImaICCEffectOpFile = "ImaICCEffectOp";

}  // namespace ima_icc_effect_op

using ima_icc_effect_op::kImaICCEffectOpFile;

ImaICCEffectOp::ImaICCEffectOp(const DroskSmartPtr<Ima2DImage> &inputImage_, const DroskSmartPtr<XformOp> &xformOp_,
                               std::int32_t outPrecision_, std::int32_t numOutputBands_, double inputMaximum_,
                               double outputMaximum_)
    : inputImage(inputImage_),
      xformOp(xformOp_),
      outPrecision(outPrecision_),
      numOutputBands(numOutputBands_),
      inputMaximum(inputMaximum_),
      outputMaximum(outputMaximum_) {}

ImaICCEffectOp::~ImaICCEffectOp() = default;

// A null result is not kept, so the next call asks xformOp again; once set, fetched is reused, but
// its validity is tested at every call.
const ImaICCXForm &ImaICCEffectOp::transform() {
  if (fetched.isNull() && !xformOp.isNull()) fetched = xformOp->getValue();
  if (fetched.isNull()) throw ImaError(13, "Null Tamsor Xform in ImaICCEffectOp", kImaICCEffectOpFile, __LINE__);
  // Loads a transform that arrives unloaded; the load is locked.
  if (!fetched->isValid()) throw ImaError(13, "Invalid Tamsor Xform in ImaICCEffectOp", kImaICCEffectOpFile, __LINE__);
  return *fetched;
}

bool ImaICCEffectOp::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, inputImage.get())) return false;
  try {
    transform();
    // Sizes are in bytes, so elements of one or two bytes pass.
    if (info.getDataType().getSize() > 2)
      throw ImaError(603, "The Tamsor software only supports 8, 12 and 16 bit data", kImaICCEffectOpFile, __LINE__);
  } catch (const DroskError &error) {
    info.setError(error);
    return false;
  }
  if (numOutputBands > 0) info.setNumBands(numOutputBands);
  if (outPrecision != ImaDataType::Error) info.setDataType(ImaDataType(outPrecision));
  return true;
}

void ImaICCEffectOp::genRect(ImaRectBuffer &buffer, int) {
  // An empty tile returns before the transform is fetched, so it cannot fail for want of one.
  if (buffer.getRect().isEmpty()) return;
  const ImaICCXForm &xform = transform();
  // Input and output cover the same rectangle, so the transform meets matching pixels.
  DroskSmartPtr<ImaRectBuffer> input = inputImage->getData(buffer.getRect(), false);
  if (input.isNull())
    throw ImaError(3, "The input of the ICC effect kernel gave no data", kImaICCEffectOpFile, __LINE__);
  xform.apply(*input, buffer, inputMaximum, outputMaximum);
}
