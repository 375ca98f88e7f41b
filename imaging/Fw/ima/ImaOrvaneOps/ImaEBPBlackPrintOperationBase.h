// The attributes, set-up and region handling of the EBP black print
// operation: luma and chroma thresholds (fractions of the image's mean
// code value), their caps and the ratio, plain for 8-bit and "Romm12" for
// 12-bit input, and how the image is extended by one pixel at its border
// ("pad", "padValue").
//
// The border comes from an internal pad operation of the input's sample
// type, made at set-up and connected to the output that feeds "in"; it is
// never part of the caller's graph. Its kernels compute tile by tile, but
// the first item of every render also asks for the whole input, whose
// mean the kernel's limits need.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaPadOp.h"

class ImaEBPBlackPrintOperationBase : public ImaOperation {
 public:
  // With a source, its output 0 feeds "in".
  ImaEBPBlackPrintOperationBase(const DroskSmartPtr<ImaTransform> &source, double lumaThreshold,
                                double lumaThresholdRomm12, double chromaThreshold, double chromaThresholdRomm12,
                                std::int32_t lumaThresholdMax, std::int32_t lumaThresholdMaxRomm12,
                                std::int32_t chromaThresholdMax, std::int32_t chromaThresholdMaxRomm12, double ratio,
                                double ratioRomm12, ImaPadOp::Pad pad = ImaPadOp::EXTEND, double padValue = 0.0);
  // Shares the other's pad operation until its own next set-up.
  ImaEBPBlackPrintOperationBase(const ImaEBPBlackPrintOperationBase &other);
  ~ImaEBPBlackPrintOperationBase() override;

  const char *className() const override { return "ImaEBPBlackPrintOperationBase"; }
  // The default set-up; the pad operation dropped; the input (133, 50) and
  // the attribute set of its element type (600); then a new pad operation.
  void setupTransform() override;
  // The output box grown by one pixel on every side, clipped to the input.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region, std::int32_t outputIndex,
                                                     std::int32_t inputIndex) override;
  // The tile's neighbourhoods of the pad operation's output (ImaError 122
  // for an item that is not a tile) and, for the render's first item, the
  // whole input.
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;
  using ImaTransform::prepareInputsForItem;
  void preRender(const DroskSmartPtr<ImaRenderContext> &context) override;

  // The message of the first value out of range, or the empty text; pad
  // and padValue are not tested. A cap of 0 would make a limit of 0, under
  // which no weight can be formed: the caps start at 1.
  static std::string checkParameters(std::int32_t maxValue, double lumaThreshold, double chromaThreshold,
                                     std::int32_t lumaThresholdMax, std::int32_t chromaThresholdMax, double ratio,
                                     ImaPadOp::Pad pad, double padValue);
  std::string checkAttributes(std::int32_t maxValue) const;
  // The rectangle of the 3 x 3 neighbourhoods of a tile's pixels: in the
  // padded image (x, y, w + 2, h + 2) when unclipped, else in the input,
  // clipped to it.
  static ImaRect neighbourhoodRect(std::int32_t imageWidth, std::int32_t imageHeight, ImaPadOp::Pad pad,
                                   double padValue, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                   bool unclipped);

  // The pad operation; made when missing. Throws its status error when its
  // output is not valid.
  DroskSmartPtr<ImaOperation> padOperation();

 protected:
  // A new pad operation of one pixel for the input's sample type, not yet
  // connected.
  DroskSmartPtr<ImaOperation> makePad() const;

 private:
  DroskSmartPtr<ImaOperation> connectedPad();

  DroskSmartPtr<ImaOperation> padTransform;
  DroskMutex padLock;
  std::atomic<bool> wholeInput{true};
};
