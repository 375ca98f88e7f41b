/*
 * Converts pixels with an ICC transform that comes from the connected "xform" input, from the
 * "xform" attribute or from a profile opened by name, in that order. findTransform makes the
 * choice and leaves the result in currentXform; set-up then has shapeOutput settle the output's
 * colour space, bands and sample type. determineOp builds the rendering operation from those
 * results, while applyToPixel converts a single pixel at once. A connected transform is not
 * fetched at set-up but later, under xformFetchLock. Each constructor acquires ImaICCInitializer
 * and the destructor releases it, so the calls must stay paired.
 */
#include "ImaICCEffectOperation.h"

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "ImaColorSpaceFamily.h"
#include "ImaDataOrg.h"
#include "ImaError.h"
#include "ImaICCClassNames.h"
#include "ImaICCEffectOp.h"
#include "ImaICCInitializer.h"
#include "ImaICCThreadRegistration.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleValueOp.h"
#include "ImaTransformFactoryEntry.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaProfileNameFromText.h"

namespace ima_icc_effect_operation {

const char *const kImaICCEffectOperationFile = "ImaICCEffectOperation";
// ICC signature of generic three-colour data, "3CLR".
constexpr std::uint32_t kThreeColourData = 0x33434C52;
const char *const kTypeUnknownText =
    "\ntransType attribute should not be set to JxTransTypeUnknown when generating a transform from an ICC Profile.";

DroskSmartPtr<ImaTransform> makeEffect() { return DroskSmartPtr<ImaTransform>(new ImaICCEffectOperation()); }

const ImaTransformFactoryEntry ImaICCEffectOperationRegistryEntry(ima_icc_class_names::kEffectClass,
                                                                  ima_icc_class_names::kEffectName, 2, 9, makeEffect);

// The caller passes its own line, since __LINE__ used in here would name this function for each
// error.
ImaError failure(const std::string &text, std::int32_t line) {
  return ImaError(600, text, kImaICCEffectOperationFile, line);
}

// The largest sample value: the colour space's, or without one the element
// type's own.
double maximumOf(const ConstDroskSmartPtr<ImaColorSpace> &space, const ConstDroskSmartPtr<ImaDataOrg> &org) {
  if (!space.isNull()) return space->maxValue;
  // Without a colour space, one-byte samples give 255 and anything else 65535, even when the data
  // organisation is null.
  return !org.isNull() && org->getDataType().getSize() == 1 ? 255.0 : 65535.0;
}

}  // namespace ima_icc_effect_operation

using ima_icc_effect_operation::failure;

ImaICCEffectOperation::ImaICCEffectOperation(const DroskSmartPtr<ImaTransform> &source)
    : ImaPointOperation("in", "out") {
  // The points have to exist before anything can be connected to them.
  declarePoints(XformValue());
  if (!source.isNull()) connect(0, source, 0);
  // Acquired as the last step: if something above throws, the destructor does not run, and so no
  // release is left without its acquire.
  ImaICCInitializer::acquire();
}

ImaICCEffectOperation::ImaICCEffectOperation(const DroskSmartPtr<ImaTransform> &source,
                                             const DroskSmartPtr<ImaTransform> &xformSource)
    : ImaPointOperation("in", "out") {
  declarePoints(XformValue());
  if (!source.isNull()) connect(0, source, 0);
  // The index is looked up by name, as "xform" is added after the points the base class makes.
  if (!xformSource.isNull()) connect(findInputIndex("xform"), xformSource, 0);
  ImaICCInitializer::acquire();
}

ImaICCEffectOperation::ImaICCEffectOperation(const DroskSmartPtr<ImaTransform> &source, const XformValue &initial)
    : ImaPointOperation("in", "out") {
  declarePoints(initial);
  if (!source.isNull()) connect(0, source, 0);
  ImaICCInitializer::acquire();
}

ImaICCEffectOperation::ImaICCEffectOperation(const ImaICCEffectOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPointOperation(other), currentXform(other.currentXform) {
  // The base copy brings the attributes, and the member pointers are then bound to this object's
  // own. The transform itself is shared with the other object until the next findTransform.
  findPoints();
  ImaICCInitializer::acquire();
}

ImaICCEffectOperation::~ImaICCEffectOperation() { ImaICCInitializer::release(); }

void ImaICCEffectOperation::restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) {
  ImaPointOperation::restoreAttributes(list, stream);
  // Either attribute can name the profile to open, so both are checked, the narrow one after
  // widening.
  imaRefuseProfileAttributeOutside("name", drosk_platform::wideFromNarrow(name->getValue()));
  imaRefuseProfileAttributeOutside("unicodeName", unicodeName->getValue());
}

DroskSmartPtr<ImaTransform> ImaICCEffectOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaICCEffectOperation(*this));
}

void ImaICCEffectOperation::declarePoints(const XformValue &initial) {
  // The input and an attribute below are both called "xform"; the input is looked up again at the
  // end to get its typed pointer.
  addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<XformValue>("xform")));
  name = declareAttribute<std::string>("name", std::string(), this);
  unicodeName = declareAttribute<std::u16string>("unicodeName", std::u16string(), this);
  xform = declareAttribute<XformValue>("xform", initial, this);
  outPrecision = declareAttribute<ImaDataType::ImaType>("out precision", ImaDataType::Error, this);
  colorSpace = declareColorSpaceAttribute("colorSpace", ConstDroskSmartPtr<ImaColorSpace>(), this);
  transType = declareAttribute<std::int32_t>("transType", 1, this);
  transRender = declareAttribute<std::int32_t>("transRender", 0, this);
  xformInput = dynamic_cast<ImaSimpleInputCP<XformValue> *>(getInputCP(findInputIndex("xform")));
}

// The names must match those in declarePoints letter for letter, including the space in "out
// precision".
void ImaICCEffectOperation::findPoints() {
  name = findSimpleAttribute<std::string>(this, "name");
  unicodeName = findSimpleAttribute<std::u16string>(this, "unicodeName");
  xform = findSimpleAttribute<XformValue>(this, "xform");
  outPrecision = findSimpleAttribute<ImaDataType::ImaType>(this, "out precision");
  colorSpace = findColorSpaceAttribute("colorSpace", this);
  transType = findSimpleAttribute<std::int32_t>(this, "transType");
  transRender = findSimpleAttribute<std::int32_t>(this, "transRender");
  xformInput = dynamic_cast<ImaSimpleInputCP<XformValue> *>(getInputCP(findInputIndex("xform")));
}

bool ImaICCEffectOperation::xformConnected() {
  return xformInput != nullptr && xformInput->getConnectedOutput(false) != nullptr;
}

ImaICCEffectOperation::Found ImaICCEffectOperation::findTransform(bool fetchNow) {
  // Starting from the attribute drops a transform left by an earlier call, so a changed profile
  // name takes effect.
  currentXform = xform->getValue();
  if (xformConnected()) {
    if (!xformInput->isStatusGood()) {
      DroskError error;
      xformInput->getStatusError(error);
      // The upstream error keeps its code and gains a line that says where it came in.
      error.setMessage(std::string(error.getMessage()) + "\nImaICCEffectOperation xform input has bad status");
      throw error;
    }
    if (!fetchNow) {
      // Fetched from the input while rendering.
      currentXform.release();
      return Found::FromInput;
    }
    // The rendering operation made in determineOp gets this same lock, so a fetch here and one
    // there do not overlap.
    DroskMutexLock hold(&xformFetchLock);
    currentXform = xformInput->getValue(nullptr);
  }
  if (!currentXform.isNull()) {
    // isValid is called before the handle is read, an order kept throughout this class. A handle
    // that is set but not valid is an error, while a handle of 0 falls through to opening the
    // profile by name.
    const bool ok = currentXform->isValid();
    if (currentXform->xformHandle != 0) {
      if (ok) return Found::Held;
      throw failure("\nInvalid ICC Transform", __LINE__);
    }
  }
  // Held without a change notice: the set-up under way would be undone.
  if (unicodeName->getValue().empty()) unicodeName->value() = drosk_platform::wideFromNarrow(name->getValue());
  if (unicodeName->getValue().empty()) throw failure("\nNull Profile name", __LINE__);
  const ConstDroskSmartPtr<ImaICCProfile> opened(new ImaICCProfile(unicodeName->getValue()));
  // A profile that did not load is treated as none, which ends in the "Null ICC Transform" error
  // below.
  profile = opened->loaded ? opened : ConstDroskSmartPtr<ImaICCProfile>();
  currentXform = profile.isNull()
                     ? XformValue()
                     : XformValue(new ImaICCXForm(profile, transRender->getValue(), transType->getValue()));
  // An invalid transform is dropped here. With the unknown type the caller is told by the return
  // value, so that it can set a status of its own; with any other type the null test below throws.
  if (!currentXform.isNull() && !currentXform->isValid()) {
    currentXform.release();
    if (transType->getValue() == JxTransTypeUnknown) return Found::TypeUnknown;
  }
  if (currentXform.isNull()) throw failure("\nNull ICC Transform", __LINE__);
  return Found::Held;
}

void ImaICCEffectOperation::setupTransform() {
  try {
    // Passing false keeps set-up from pulling a connected transform through its input. Errors of
    // type DroskError end as this operation's status and do not leave the method.
    if (findTransform(false) == Found::TypeUnknown) {
      setStatus(failure(ima_icc_effect_operation::kTypeUnknownText, __LINE__));
      return;
    }
  } catch (const DroskError &error) {
    setStatus(error);
    return;
  }
  shapeOutput();
}

void ImaICCEffectOperation::shapeOutput() {
  // The base set-up goes first, as the steps below adjust the output it prepared and need its
  // status to be good.
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  ImaImageInputCP *in = getPrimaryImageInput();
  ImaImageOutputCP *out = getPrimaryImageOutput();
  // Null here means that the transform comes from the input during rendering, so its description
  // and channel counts cannot be checked yet.
  if (!currentXform.isNull()) {
    try {
      // The registration lasts for the block, so it covers the library calls made in it.
      ImaICCThreadRegistration registration;
      currentXform->isValid();
      JxXformDesc description = {};
      JxXformGetDesc(currentXform->xformHandle, &description);
      if (description.outputSpace == ima_icc_effect_operation::kThreeColourData)
        out->setColorSpace(ConstDroskSmartPtr<ImaColorSpace>(new ImaYCbCrColorSpace()));
    } catch (...) {
      setStatus(failure("Exception while calling into tamsor library", __LINE__));
      return;
    }
  }
  // Comes after the YCbCr choice so that a colour space set by the user wins over it.
  if (!colorSpace->getValue().isNull()) out->setColorSpace(colorSpace->getValue());
  const ConstDroskSmartPtr<ImaDataOrg> inputOrg = in->getDefaultDataOrg();
  // Samples of more than two bytes are refused.
  if (inputOrg->getDataType().getSize() > 2) {
    setStatus(failure("Input data to ICC Effect Operation is not bytes or shorts", __LINE__));
    return;
  }
  const ConstDroskSmartPtr<ImaColorSpace> outSpace = out->getColorSpace();
  // The band count comes from the output colour space if there is one, else the input's count is
  // kept.
  const std::int32_t n = outSpace.isNull() ? inputOrg->numBands : outSpace->getNumBands();
  std::int32_t precision = outPrecision->getValue();
  const std::int32_t inputCode = inputOrg->getDataType().code();
  // Error stands for "not set" and means the input's own sample type.
  if (precision == ImaDataType::Error) precision = inputCode;
  const bool typeChanges = precision != inputCode;
  if (!currentXform.isNull()) {
    std::int32_t inputCount = 0;
    JxStatus status = -1;
    {
      ImaICCThreadRegistration registration;
      try {
        currentXform->isValid();
        status = JxXformGetChannels(currentXform->xformHandle, &inputCount, &numOutputBands);
      } catch (...) {
        // An exception from the library is turned into a bad status, so one test below handles
        // both kinds of failure.
        status = -1;
      }
    }
    if (status != 0) {
      setStatus(failure("Could not get number of output bands from ICC Transform", __LINE__));
      return;
    }
    // Both ends must fit. A transform from four channels to three needs a four-band input and an
    // output colour space of three bands.
    if (inputCount != inputOrg->numBands) {
      setStatus(failure("ICC Transform requires wrong number of input bands", __LINE__));
      return;
    }
    if (numOutputBands != n) {
      setStatus(failure("The number of bands in the color space of ImaICCEffectOperation does not match the ICC xform",
                        __LINE__));
      return;
    }
  } else {
    // With the transform still to come, the count of the colour space or of the input is taken on
    // trust.
    numOutputBands = n;
  }
  // On either path numOutputBands equals n by now. The data organisation is replaced only if
  // something differs: three byte bands to three byte bands leave it alone, three byte bands to
  // three short bands do not.
  if (n != inputOrg->numBands || typeChanges)
    out->setDataOrg(inputOrg->withDataType(ImaDataType(precision))->withBands(numOutputBands));
}

DroskSmartPtr<ImaImageOp> ImaICCEffectOperation::determineOp(const ImaTileId &id, std::int32_t) {
  using namespace ima_icc_effect_operation;
  if (!hasGoodStatus()) {
    DroskError status;
    throw DroskError(getStatusError(status));
  }
  DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, 0));
  DroskSmartPtr<ImaICCEffectOp::XformOp> xformOp;
  // A connected transform is wrapped in an operation that holds the input and the lock, so it can
  // be fetched while rendering. Otherwise the transform found at set-up is passed as a fixed
  // value.
  if (xformConnected())
    xformOp = DroskSmartPtr<ImaICCEffectOp::XformOp>(new ImaInputValueOp<XformValue>(xformInput, &xformFetchLock));
  else
    xformOp = DroskSmartPtr<ImaICCEffectOp::XformOp>(new ImaSimpleValueOp<XformValue>(currentXform));
  ImaImageInputCP *in = getPrimaryImageInput();
  ImaImageOutputCP *out = getPrimaryImageOutput();
  // The two maxima give the sample range of each end, which can differ: 255 for a byte input and
  // 65535 for a short output, when neither has a colour space.
  return DroskSmartPtr<ImaImageOp>(new ImaICCEffectOp(image, xformOp, outPrecision->getValue(), numOutputBands,
                                                      maximumOf(in->getColorSpace(), in->getDefaultDataOrg()),
                                                      maximumOf(out->getColorSpace(), out->getDefaultDataOrg())));
}

void ImaICCEffectOperation::applyToPixel(void *inputPixel, ImaDataType::ImaType inputType, void *outputPixel,
                                         ImaDataType::ImaType outputType, double inputMaximum, double outputMaximum) {
  // Passing true fetches a connected transform at once, so currentXform is set when the call
  // returns Held.
  if (findTransform(true) == Found::TypeUnknown) {
    setStatus(failure(ima_icc_effect_operation::kTypeUnknownText, __LINE__));
    return;
  }
  if (!currentXform->isValid()) throw failure("\nInvalid ICC Transform", __LINE__);
  ImaICCThreadRegistration registration;
  std::int32_t inputCount = 0, outputCount = 0;
  JxStatus status = -1;
  try {
    currentXform->isValid();
    status = JxXformGetChannels(currentXform->xformHandle, &inputCount, &outputCount);
  } catch (...) {
    status = -1;
  }
  if (status != 0) throw failure("Could not get number of output bands from ICC Transform", __LINE__);
  // The buffers are one pixel in size and lie over the caller's memory, so that memory must hold a
  // sample for each channel: 6 bytes for three channels of shorts. The result is written directly
  // into outputPixel.
  const DroskSmartPtr<ImaRectBuffer> input(new ImaRectBuffer(1, 1, inputCount, PixelInterleaved, ImaDataType(inputType),
                                                             static_cast<std::uint8_t *>(inputPixel), false));
  const DroskSmartPtr<ImaRectBuffer> output(new ImaRectBuffer(
      1, 1, outputCount, PixelInterleaved, ImaDataType(outputType), static_cast<std::uint8_t *>(outputPixel), false));
  currentXform->apply(*input, *output, inputMaximum, outputMaximum);
}

const char *ImaICCEffectOperation::className() const { return ima_icc_class_names::kEffectClass; }
