/*
 * Builds the node, keeps its parameter set through the owner member and decides whether the node
 * may compute. The "parameters" attribute holds a plain pointer while owner tells whether the set
 * is the node's own, so lending, copying and restoring all go through owner. setupTransform reads
 * the pointer back with getParameters and either stores the first broken rule as the status or
 * marks "out" as usable.
 */
#include "ImaAdvancedRedEyeDetectionOperationBase.h"

#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaSimpleOutputCP.h"
#include "RE_Parameters.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_advanced_red_eye_detection_operation_base {

const char *const kImaAdvancedRedEyeDetectionOperationBaseFile = "ImaAdvancedRedEyeDetectionOperationBase";

}  // namespace ima_advanced_red_eye_detection_operation_base

ImaAdvancedRedEyeDetectionOperationBase::ImaAdvancedRedEyeDetectionOperationBase(
    const DroskSmartPtr<ImaTransform> &input, RE_Parameters *parameters, bool manual)
    : ImaOperation("in", nullptr) {
  // setupTransform looks this output up by name, so the string must stay the same in both places.
  addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<ImaRedEyeDefectList>("out")));
  declareAttribute<RE_Parameters *>("parameters", parameters, this);
  declareAttribute<bool>("manual", manual, this);
  declareAttribute<std::string>("imageName", std::string(), this);
  if (!input.isNull()) setPrimaryInput(input, 0);
}

ImaAdvancedRedEyeDetectionOperationBase::ImaAdvancedRedEyeDetectionOperationBase(
    const ImaAdvancedRedEyeDetectionOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaOperation(other),
      faceCount(other.faceCount),
      progress(other.progress) {
  // Runs in the body, once the bases are copied, because copyFor works on the new node itself;
  // owner was default-built before this.
  owner.copyFor(*this);
}

ImaAdvancedRedEyeDetectionOperationBase::~ImaAdvancedRedEyeDetectionOperationBase() = default;

RE_Parameters *ImaAdvancedRedEyeDetectionOperationBase::getParameters() const { return ImaRedEyeParametersOwner::current(*this); }

bool ImaAdvancedRedEyeDetectionOperationBase::ownsParameters() const { return owner.owns(getParameters()); }

void ImaAdvancedRedEyeDetectionOperationBase::setParameters(RE_Parameters *parameters) { owner.lend(*this, parameters); }

void ImaAdvancedRedEyeDetectionOperationBase::restoreAttributes(ImaSaveTransformVector &list,
                                                                std::istream &stream) {
  owner.restore(*this, list, stream);
}

void ImaAdvancedRedEyeDetectionOperationBase::setupTransform() {
  using ima_advanced_red_eye_detection_operation_base::kImaAdvancedRedEyeDetectionOperationBaseFile;
  ImaOperation::setupTransform();
  // The checks below query the primary input, so a node whose general set-up failed stops here and
  // keeps that earlier status.
  if (!hasGoodStatus()) return;
  const auto refuse = [&](const std::string &message, std::int32_t line) {
    setStatus(ImaError(600, message, kImaAdvancedRedEyeDetectionOperationBaseFile, line));
  };
  const std::string who = "The image input to transform label:" + label + " Class Name:" + className();
  ImaImageInputCP *in = getPrimaryImageInput();
  const ImaDataType type = in->commonPrecision();
  if (type != ImaDataType::UnsignedChar && type != ImaDataType::Short)
    return refuse(who + " -- must be unsigned char or short.", 115);
  const ConstDroskSmartPtr<ImaColorSpace> colors = in->getColorSpace();
  if (colors.isNull() || !colors->isRGBLike()) return refuse(who + " -- must be in an RGB-like colorspace.", 127);
  const RE_Parameters *parameters = getParameters();
  // Has to precede the scale test, which reads through the pointer.
  if (parameters == nullptr) return refuse("parameters must point to a valid ImaRedEyeParameters structure", 135);
  // One zero is enough to refuse the set: scales of 1, 0 and 1 fail.
  if (parameters->L_scale == 0 || parameters->S_scale == 0 || parameters->T_scale == 0)
    return refuse("ImaRedEyeParameters structure has one or more zero L/S/T_scale. ", 151);
  // Reached only when no rule above was broken, since each refusal returns first.
  getOutputCP(findOutputIndex("out"))->setStatusOK(true);
  checkInputTypeSwitchable(0);
}
