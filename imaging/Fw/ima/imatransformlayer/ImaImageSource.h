// The start of a graph: a transform with one image output "out" that takes
// no inputs.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "ImaDataType.h"
#include "ImaOperation.h"

class ImaImageOutputCP;

class ImaImageSource : public ImaOperation {
 public:
  // The output "out", primary, and no primary input.
  ImaImageSource();
  // The points are cloned by the transform part; the lock is new.
  ImaImageSource(const ImaImageSource &other);
  ~ImaImageSource() override;

  // Always ImaError 103: a source takes no inputs.
  virtual ImaInputConnectionPoint *addInputPoint(const DroskSmartPtr<ImaInputConnectionPoint> &cp);
  // A source has no inputs to prepare; the item is dropped.
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;

  ImaImageOutputCP *primaryOutput() const { return getPrimaryImageOutput(); }

  // The element type of a file's samples: the bit depth rounded up to whole
  // bytes, 8 unsigned 8-bit, 16 signed 16-bit, 32 signed 32-bit; ImaError 9
  // for any other.
  static ImaDataType dataTypeForBitDepth(std::int32_t bits);

  // For derived sources that read their file from render threads.
  DroskMutex lock;
  bool sourceFlag = false;
};
