// The start of a graph over an image in memory: one output "out" whose
// single tile is the caller's buffer, shared rather than copied wherever
// the organisations agree. The "colorSpace" attribute names what the bands
// mean; without one the output gets a generic space of the data type's
// range.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaDataType.h"
#include "ImaOperation.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "declareColorSpaceAttribute.h"

class ImaMemorySourceOperation : public ImaOperation {
 public:
  explicit ImaMemorySourceOperation(const DroskSmartPtr<ImaRectBuffer> &buffer);
  // A buffer at (0, 0) over the memory, not copied; with ownsMemory the
  // buffer frees it (array delete), else the caller keeps it alive and
  // unchanged while the graph may read it.
  ImaMemorySourceOperation(std::uint8_t *memory, const ImaDataType &type, std::int32_t width, std::int32_t height,
                           std::int32_t bands, ImaLayout layout, const ConstDroskSmartPtr<ImaColorSpace> &colorSpace,
                           bool ownsMemory);
  // Shares the buffer.
  ImaMemorySourceOperation(const ImaMemorySourceOperation &other);
  ~ImaMemorySourceOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  // Takes the buffer's bytes under the target's rectangle when the
  // organisations agree, else copies them.
  void genRect(const DroskSmartPtr<ImaRectBuffer> &target, const DroskSmartPtr<ImaImageRequestDesc> &request) override;

  DroskSmartPtr<ImaRectBuffer> getBuffer() const { return buffer; }

 private:
  DroskSmartPtr<ImaRectBuffer> buffer;
  ConstDroskSmartPtr<ImaSimpleDataOrg> dataOrg;
  // Owned by the attribute map.
  ImaColorSpaceAttribute *colorSpaceAttribute = nullptr;
};
