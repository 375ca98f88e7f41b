// "Crop": cuts a rectangle out of its input. The rectangle is given in
// pixels of the input's largest resolution, in fractions of the width or
// the height, in normalised units or in a real-world length; every input
// resolution it can be cut from becomes an output resolution, and each tile
// reads the input resolution that crops to exactly its size. An automatic
// crop function may replace the rectangle at set-up ("centerCrop" centres
// the requested size in the image).
#pragma once

#include <cstdint>
#include <ostream>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaAutoCropFunction.h"
#include "ImaOperation.h"
#include "ImaRect.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "ImaXyBox.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"

class ImaCropOperation : public ImaOperation {
 public:
  explicit ImaCropOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  // The crop box starts null in the copy.
  ImaCropOperation(const ImaCropOperation &other);
  ~ImaCropOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaCropOperation"; }
  // The crop box and the output space. Failures become the status: 153
  // when the box cannot be made, 600 when it leaves the image.
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                     std::int32_t outputIndex, std::int32_t inputIndex) override;
  // The automatic function is written by name when it is "centerCrop";
  // another function only in mode 2 (its address), as 0 in the other
  // non-zero modes, and refused in mode 0 (ImaError 23).
  bool saveAttributes(ImaSaveTransformVector &list, std::ostream &stream, std::int32_t option) override;

  // The requested size centred in the image box (not reduced to it).
  static ConstDroskSmartPtr<ImaXyBox> centerCrop(const ConstDroskSmartPtr<ImaXyBox> &image,
                                                 const ConstDroskSmartPtr<ImaXyBox> &requested,
                                                 const ConstDroskSmartPtr<ImaXyCoordSpace> &space);

  // The crop rectangle in pixels for an input resolution of width by height
  // pixels, clamped to it (it may come out empty).
  ImaRect computeCropRect(std::int32_t width, std::int32_t height);
  // Only the (clamped) origin of that rectangle, with the size given.
  ImaRect computeCropOrigin(std::int32_t width, std::int32_t height, std::int32_t w, std::int32_t h);
  // The box of the last set-up; null before.
  const ConstDroskSmartPtr<ImaXyBox> &getCropBox() const { return cropBox; }

  ImaSimpleAttribute<std::uint32_t> *unit = nullptr;
  ImaSimpleAttribute<double> *xpos = nullptr;
  ImaSimpleAttribute<double> *ypos = nullptr;
  ImaSimpleAttribute<double> *width = nullptr;
  ImaSimpleAttribute<double> *height = nullptr;
  ImaSimpleAttribute<bool> *autoCrop = nullptr;
  ImaSimpleAttribute<ImaAutoCropFunction> *autoCropFcn = nullptr;
  ImaSimpleAttribute<bool> *preserveDPU = nullptr;

 private:
  void bindAttributes();
  // The input image the tile is cut from; ImaError 3 when none crops to
  // the tile's size.
  Ima2DImage *selectInputImage(const ImaTileId &id);
  // The box the attributes ask for, or the automatic function's.
  ConstDroskSmartPtr<ImaXyBox> makeCropBox();
  // The rectangle rule of the selected input image (origin only when the
  // densities are kept).
  ImaRect cropRectFor(std::int32_t width, std::int32_t height, std::int32_t w, std::int32_t h);
  // The output size of the box, or false with the status set.
  bool outputSize(ImaValue &outW, ImaValue &outH);
  // Resolution list of a non-pixel output: the crop of every input entry.
  void rebuildResolutions(ImaXyCoordSpace &space, const ImaXyCoordSpace &input);

  ConstDroskSmartPtr<ImaXyBox> cropBox;
};
