// What the two convolution operations ("Convolution", "ConvolutionByte")
// share: the attributes, the kernel's size and anchors, the region an
// output region reads, the border handling and the choice of the pixel
// kernel for a tile.
//
// Borders: CONSTANT, EXTEND, MIRROR and WRAP are made by an internal
// four-sided pad operation that this operation creates, connects to the
// output feeding its input, and drives on its own (it is never part of the
// caller's graph); its kernels then read an input larger than the output by
// the kernel size less one. JUNK leaves border pixels unwritten, COPY
// copies them from the input, SHRINK drops them (the output is smaller).
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaOperation.h"
#include "ImaPadOp.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "TscKernel.h"
#include "imaKernelInputRegion.h"

class ImaConvolutionOperationBase : public ImaOperation {
 public:
  // Which kernel family serves a tile (the attribute "optimizing").
  enum Method { AUTO = 0, GENERAL = 1, SEPARABLE = 2, SPARSE = 3, G3X3 = 4 };

  ~ImaConvolutionOperationBase() override;

  // The kernel's size, anchors and non-zero count, the default set-up and,
  // for SHRINK, the output's coordinate space cropped by the borders.
  void setupTransform() override;
  // The output rectangle grown by the kernel around the anchor (SHRINK: at
  // the top-left, at an input resolution larger by the kernel less one),
  // clipped to the input.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region, std::int32_t outputIndex,
                                                     std::int32_t inputIndex) override;
  // With a border made by padding, the tile's window region of the pad
  // operation's output is what the tile depends on (ImaError 122 for an
  // item that is not a tile).
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;
  using ImaTransform::prepareInputsForItem;

  // The registered classes' default kernel: 1 x 1 holding 1.0, one for
  // every instance.
  static const ConstDroskSmartPtr<TscKernel> &identityKernel();

  ConstDroskSmartPtr<TscKernel> getKernel() const { return kernelAttribute->getValue(); }
  ImaPadOp::Pad getPad() const { return padAttribute->getValue(); }
  bool isConvolving() const { return convolveAttribute->getValue(); }
  Method getMethod() const { return methodAttribute->getValue(); }
  std::int32_t getNonZeroCount() const { return nonZeroCount; }
  std::int32_t getAnchorX() const { return anchorX; }
  std::int32_t getAnchorY() const { return anchorY; }
  // The internal pad operation, null until a tile needs it.
  DroskSmartPtr<ImaOperation> getPadTransform();

  // Whether results are clamped, and to what: the input colour space's
  // range, or the sample type's whole range [typeMin, typeMax] when not.
  struct ClampRange {
    bool clip = false;
    double min = 0;
    double max = 0;
  };
  ClampRange clampRange(double typeMin, double typeMax);

 protected:
  ImaConvolutionOperationBase(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                              ImaPadOp::Pad pad, bool convolve);
  ImaConvolutionOperationBase(const ImaConvolutionOperationBase &other);

  // A new four-sided pad operation of the given borders for this class's
  // samples.
  virtual DroskSmartPtr<ImaOperation> makePad(std::int32_t left, std::int32_t right, std::int32_t top,
                                              std::int32_t bottom, ImaPadOp::Pad style, double value) const = 0;

  // The input image a tile's kernel reads: the pad operation's output at
  // the widened resolution when padding, the input at the input resolution
  // otherwise (larger by the kernel less one for SHRINK).
  Ima2DImage *inputImageFor(const ImaTileId &id);
  // The pixel kernel for a tile of T samples, by kernel shape, method,
  // samples and process settings.
  template <class T>
  DroskSmartPtr<ImaImageOp> chooseKernel(Ima2DImage *image, const ClampRange &range);

  std::int32_t nonZeroCount = 0;
  const double *coefficients = nullptr;
  std::int32_t anchorX = 0;
  std::int32_t anchorY = 0;
  std::int32_t kernelWidth = 0;
  std::int32_t kernelHeight = 0;
  ImaSimpleAttribute<int> *optionAttribute = nullptr;
  ImaSimpleAttribute<ConstDroskSmartPtr<TscKernel>> *kernelAttribute = nullptr;
  ImaSimpleAttribute<ImaPadOp::Pad> *padAttribute = nullptr;
  ImaSimpleAttribute<bool> *convolveAttribute = nullptr;
  ImaSimpleAttribute<Method> *methodAttribute = nullptr;

 private:
  void takeKernelSize();
  ImaKernelWindow window() const;
  bool padNeeded() const;
  DroskSmartPtr<ImaOperation> ensurePad();

  DroskSmartPtr<ImaOperation> padTransform;
  DroskMutex padLock;
};

// "AUTO", "GENERAL", "SEPARABLE", "SPARSE", "G3X3"; any other value "??".
std::ostream &operator<<(std::ostream &stream, ImaConvolutionOperationBase::Method method);
// One of the five words, exact case; another sets the fail state and
// throws ImaError 13 "Unknown ImaConvolutionOperationBase::Method".
std::istream &operator>>(std::istream &stream, ImaConvolutionOperationBase::Method &method);
