/*
 * Places one or two members between two alias points, so that pixels run from "in" through an
 * optional pad and the inner operation to "out". setupTransform drops the old members, builds new
 * ones from the current attributes and takes over the status of the point shown by "out". The
 * attributes come from the separable operation's base class, while region, tile and data requests
 * are forwarded to the aggregate base class. Derived classes decide the sample type through
 * createInnerOperation and createPadOperation.
 */
#include "ImaUnsharpMaskOperationBase.h"

#include "ImaAliasCP.h"
#include "ImaImageInputCP.h"
#include "ImaImageOp.h"
#include "ImaImageOutputCP.h"
#include "ImaPad4OperationBase.h"
#include "ImaUnits.h"
#include "ImaXyRegion.h"

namespace ima_unsharp_mask_operation_base {

// The cast is to a reference, so an attribute holding another type than ImaValue ends in
// std::bad_cast instead of being skipped silently.
void setValue(ImaTransform &op, const char *name, const ImaValue &value) {
  dynamic_cast<ImaSimpleAttribute<ImaValue> &>(*op.findAttribute(name)).setValue(value);
}

// The member's attributes from the aggregate's.
void configure(ImaTransform &inner, const ConstDroskSmartPtr<TscKernel> &kernel, double gain, ImaPadOp::Pad pad) {
  dynamic_cast<ImaSimpleAttribute<ConstDroskSmartPtr<TscKernel>> &>(*inner.findAttribute("kernel")).setValue(kernel);
  dynamic_cast<ImaSimpleAttribute<double> &>(*inner.findAttribute("gain")).setValue(gain);
  dynamic_cast<ImaSimpleAttribute<ImaPadOp::Pad> &>(*inner.findAttribute("pad")).setValue(pad);
}

}  // namespace ima_unsharp_mask_operation_base

// The separable base gets a null input and false, so it makes no points and connects nothing. The
// input can be connected only once "in" has been added, because connect addresses the point by
// index 0.
ImaUnsharpMaskOperationBase::ImaUnsharpMaskOperationBase(const DroskSmartPtr<ImaTransform> &input,
                                                         const ConstDroskSmartPtr<TscKernel> &kernel, double gain,
                                                         ImaPadOp::Pad pad)
    : ImaUnsharpMaskSOperationBase(DroskSmartPtr<ImaTransform>(), kernel, gain, pad, false) {
  ImaInputConnectionPoint *in =
      addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>("in")));
  ImaOutputConnectionPoint *out =
      addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>("out")));
  setPrimaryIO(in, out);
  if (!input.isNull()) connect(0, input, 0);
}

ImaUnsharpMaskOperationBase::ImaUnsharpMaskOperationBase(const ImaUnsharpMaskOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaTransformAggregate(other),
      ImaUnsharpMaskSOperationBase(other) {}

ImaUnsharpMaskOperationBase::~ImaUnsharpMaskOperationBase() = default;

void ImaUnsharpMaskOperationBase::setupTransform() {
  using ima_unsharp_mask_operation_base::configure;
  removeAll(false);
  const ConstDroskSmartPtr<TscKernel> k = getKernel();
  const ImaPadOp::Pad pad = getPad();
  const double gain = getGain();
  // The alias point is an input to the outside and an output to the inside; the cast picks the
  // second side, so that "out" can show it directly.
  auto *inAlias = dynamic_cast<ImaOutputConnectionPoint *>(getPrimaryInput());
  ImaOutputConnectionPoint *judged = nullptr;
  // Gain 0 changes no sample, but SHRINK still has to make the image smaller and so goes on to a
  // member. A null kernel with a border-making style must be caught here, since the last branch
  // reads the kernel's size without a test.
  if ((gain == 0.0 && pad != ImaPadOp::SHRINK) ||
      (k.isNull() && pad != ImaPadOp::JUNK && pad != ImaPadOp::COPY && pad != ImaPadOp::SHRINK)) {
    // What enters "in" leaves by "out".
    aliasOutput(inAlias, "out");
    judged = inAlias;
  } else if (pad == ImaPadOp::JUNK || pad == ImaPadOp::COPY || pad == ImaPadOp::SHRINK) {
    const DroskSmartPtr<ImaOperation> inner = createInnerOperation();
    configure(*inner, k, gain, pad);
    add(DroskSmartPtr<ImaTransform>(inner.get()), false);
    aliasInput(inner->getPrimaryInput(), "in");
    aliasOutput(inner->getPrimaryOutput(), "out");
    judged = inner->getPrimaryOutput();
  } else {
    const std::int32_t w = k->getWidth(), h = k->getHeight();
    const DroskSmartPtr<ImaOperation> padder = createPadOperation();
    // The borders add up to w - 1 columns and h - 1 rows, which is what SHRINK takes off again, so
    // the output keeps the input's size. A 5 by 3 kernel gives left 2, right 2, top 1, bottom 1.
    ima_unsharp_mask_operation_base::setValue(*padder, "left", ImaValue(w / 2, IMA_UNIT_PIXEL));
    ima_unsharp_mask_operation_base::setValue(*padder, "right", ImaValue(w - w / 2 - 1, IMA_UNIT_PIXEL));
    ima_unsharp_mask_operation_base::setValue(*padder, "top", ImaValue(h / 2, IMA_UNIT_PIXEL));
    ima_unsharp_mask_operation_base::setValue(*padder, "bottom", ImaValue(h - h / 2 - 1, IMA_UNIT_PIXEL));
    dynamic_cast<ImaSimpleAttribute<ImaPadOp::Pad> &>(*padder->findAttribute("style")).setValue(pad);
    add(DroskSmartPtr<ImaTransform>(padder.get()), false);
    aliasInput(padder->getPrimaryInput(), "in");
    const DroskSmartPtr<ImaOperation> inner = createInnerOperation();
    // The border is already made, and the member's own set-up would refuse the aggregate's style
    // with error 600.
    configure(*inner, k, gain, ImaPadOp::SHRINK);
    add(DroskSmartPtr<ImaTransform>(inner.get()), false);
    inner->connect(0, DroskSmartPtr<ImaTransform>(padder.get()), 0);
    aliasOutput(inner->getPrimaryOutput(), "out");
    judged = inner->getPrimaryOutput();
  }
  // A good point also clears an error left by an earlier set-up.
  if (judged->isStatusGood()) {
    clearStatus();
    return;
  }
  DroskError status;
  setStatus(judged->getStatusError(status));
}

void ImaUnsharpMaskOperationBase::inputChanged(ImaInputConnectionPoint *input, bool resetSetup) {
  ImaTransformAggregate::inputChanged(input, resetSetup);
}

DroskSmartPtr<ImaImageOp> ImaUnsharpMaskOperationBase::determineOp(const ImaTileId &id, std::int32_t n) {
  return ImaTransformAggregate::determineOp(id, n);
}

// The separable base's version must not answer here: it relies on kernelWidth, which this class's
// setupTransform does not fill in, and would act as if there were no kernel.
DroskSmartPtr<ImaXyRegion> ImaUnsharpMaskOperationBase::backwardTransformRegion(
    const DroskSmartPtr<ImaXyRegion> &region, std::int32_t outputIndex, std::int32_t inputIndex) {
  return ImaTransformAggregate::backwardTransformRegion(region, outputIndex, inputIndex);
}

DroskSmartPtr<ImaXyRegion> ImaUnsharpMaskOperationBase::forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                               std::int32_t inputIndex,
                                                                               std::int32_t outputIndex) {
  return ImaTransformAggregate::forwardTransformRegion(region, inputIndex, outputIndex);
}

void ImaUnsharpMaskOperationBase::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                                       ImaSmartRenderedItemVector &dependencies) {
  ImaTransformAggregate::prepareInputsForItem(item, dependencies);
}

void ImaUnsharpMaskOperationBase::computeData(ImaRenderedItem *item, ImaRenderedItem *requester) {
  ImaTransformAggregate::computeData(item, requester);
}
