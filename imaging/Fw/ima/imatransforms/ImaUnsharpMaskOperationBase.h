// What the unsharp mask aggregates share: configured like the separable
// unsharp mask operation (its attributes "kernel", "pad", "gain",
// "clipping", then the class's "padValue"), they rebuild at every set-up a
// small graph of members: a four-sided pad operation where the border must
// be made, followed by the separable unsharp mask operation under SHRINK;
// or that operation alone for JUNK, COPY and SHRINK; or nothing at gain 0
// (the output is the input). The aggregate itself computes no pixels.
//
// "clipping" is saved with the aggregate but not passed on: its member
// always clamps to the input colour space's range.
#pragma once

#include "ImaTransformAggregate.h"
#include "ImaUnsharpMaskSOperationBase.h"

class ImaAliasConnectionPoint;

class ImaUnsharpMaskOperationBase : public ImaTransformAggregate, public ImaUnsharpMaskSOperationBase {
 public:
  ~ImaUnsharpMaskOperationBase() override;

  // Rebuilds the members from the attributes; the status is that of the
  // point the output shows.
  void setupTransform() override;

  // The aggregate's answers where the operation and the aggregate differ.
  void inputChanged(ImaInputConnectionPoint *input, bool resetSetup) override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region, std::int32_t outputIndex,
                                                     std::int32_t inputIndex) override;
  DroskSmartPtr<ImaXyRegion> forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region, std::int32_t inputIndex,
                                                    std::int32_t outputIndex) override;
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;
  using ImaTransform::prepareInputsForItem;
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override;

 protected:
  // Alias points "in" and "out", the primary input and output; the input's
  // first output feeds "in".
  ImaUnsharpMaskOperationBase(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                              double gain, ImaPadOp::Pad pad);
  ImaUnsharpMaskOperationBase(const ImaUnsharpMaskOperationBase &other);

  // A new separable unsharp mask operation for the samples (no input, no
  // kernel, gain 0, COPY).
  virtual DroskSmartPtr<ImaOperation> createInnerOperation() = 0;
  // A new four-sided pad operation for the samples (no input, no borders,
  // EXTEND) whose "value" comes from "padValue".
  virtual DroskSmartPtr<ImaOperation> createPadOperation() = 0;
};
