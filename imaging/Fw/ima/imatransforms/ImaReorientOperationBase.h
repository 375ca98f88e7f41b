// What the reorient operations share: the "orientation" attribute, the
// output coordinate space with its axes exchanged for the transposing
// codes, the input region an output region reads, and the orientation
// metadata key that must not pass through (the output is no longer
// oriented as the source says). The concrete classes choose the kernel.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaOperation.h"
#include "ImaReorientOp.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "ImaXyRegion.h"

class ImaReorientOperationBase : public ImaOperation {
 public:
  ~ImaReorientOperationBase() override;

  // The default set-up; a transposing code then exchanges the axes of the
  // output coordinate space (extents, resolutions and selection).
  void setupTransform() override;
  // The output region's box mapped back onto the input.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                     std::int32_t outputIndex, std::int32_t inputIndex) override;
  // Drops every "ImageContainer.Orientation" from the keys asked upstream.
  void prepareMetadataKeys(MetadataKeys &keys) override;
  void filterMetadataKeys(MetadataKeys &keys) { prepareMetadataKeys(keys); }

  ImaReorientOp::Orientation getOrientation() const { return orientation->getValue(); }

  ImaSimpleAttribute<ImaReorientOp::Orientation> *orientation = nullptr;

 protected:
  // Input "in" and output "out"; the input's first output feeds "in".
  ImaReorientOperationBase(const DroskSmartPtr<ImaTransform> &input, ImaReorientOp::Orientation orientation);
  ImaReorientOperationBase(const ImaReorientOperationBase &other);

  // The input image whose pixels the tile's output resolution turns into.
  Ima2DImage *inputImageFor(const ImaTileId &id);
};
