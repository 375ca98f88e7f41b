/*
 * Serves an image held in memory to a transform graph that has no input of its own. The
 * constructors take or wrap a buffer and note its simple data organisation; setupTransform then
 * checks both and describes the output, and genRect later fills each requested target from the
 * buffer. A target of matching place and layout takes over the buffer's data, while any other gets
 * the overlapping pixels copied. Copies made by clone share the one buffer, so a change to its
 * bytes is seen through all of them.
 */
#include "ImaMemorySourceOperation.h"

#include <string>

#include "DroskPlatform.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXyCoordSpace.h"
#include "checkMemoryImageSize.h"
#include "imaDebugFlags.h"

namespace ima_memory_source_operation {

const char *const kImaMemorySourceOperationFile = "ImaMemorySourceOperation";

// Gives a null pointer both for a null buffer and, through the dynamic_cast, for an organisation
// of another kind. Callers must therefore test the result before they use it.
ConstDroskSmartPtr<ImaSimpleDataOrg> simpleOrgOf(const DroskSmartPtr<ImaRectBuffer> &buffer) {
  if (buffer.isNull()) return ConstDroskSmartPtr<ImaSimpleDataOrg>();
  return ConstDroskSmartPtr<ImaSimpleDataOrg>(dynamic_cast<const ImaSimpleDataOrg *>(buffer->getDataOrg().get()));
}

// The range of a data type; the signed 32-bit range for any other.
void rangeOf(const ImaDataType &type, double &minimum, double &maximum) {
  switch (type.code()) {
    case ImaDataType::UnsignedChar:
    case ImaDataType::Char:
    case ImaDataType::UnsignedShort:
    case ImaDataType::Short:
    case ImaDataType::UnsignedLong:
    case ImaDataType::Long:
    case ImaDataType::Float:
    case ImaDataType::Double:
      ImaCoreMisc::getDataTypeMinMaxValues(type, minimum, maximum);
      return;
    default:
      minimum = -2147483648.0;
      maximum = 2147483647.0;
  }
}

DroskSmartPtr<ImaRectBuffer> wrap(std::uint8_t *memory, const ImaDataType &type, std::int32_t width,
                                   std::int32_t height, std::int32_t bands, ImaLayout layout, bool ownsMemory) {
  // The size check comes before the buffer object is made, so the dimensions have been looked at
  // by the time anything is laid over the memory.
  checkMemoryImageSize(width, height, bands, type);
  return DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(width, height, bands, layout, type, memory, ownsMemory));
}

// The instance holds no buffer, so setupTransform on it ends with error 600.
DroskSmartPtr<ImaTransform> makeSource() {
  return DroskSmartPtr<ImaTransform>(new ImaMemorySourceOperation(DroskSmartPtr<ImaRectBuffer>()));
}

const ImaTransformFactoryEntry ImaMemorySourceOperationRegistryEntry("ImaMemorySourceOperation", "MemSource", 0, 14,
                                                                     makeSource);

}  // namespace ima_memory_source_operation

using ima_memory_source_operation::kImaMemorySourceOperationFile;

// A null buffer is accepted here; it is setupTransform that reports it, through the status.
ImaMemorySourceOperation::ImaMemorySourceOperation(const DroskSmartPtr<ImaRectBuffer> &buffer)
    : ImaOperation(nullptr, "out"), buffer(buffer), dataOrg(ima_memory_source_operation::simpleOrgOf(buffer)) {
  colorSpaceAttribute = declareColorSpaceAttribute("colorSpace", ConstDroskSmartPtr<ImaColorSpace>(), this);
}

ImaMemorySourceOperation::ImaMemorySourceOperation(std::uint8_t *memory, const ImaDataType &type, std::int32_t width,
                                                   std::int32_t height, std::int32_t bands, ImaLayout layout,
                                                   const ConstDroskSmartPtr<ImaColorSpace> &colorSpace,
                                                   bool ownsMemory)
    : ImaOperation(nullptr, "out"), buffer(ima_memory_source_operation::wrap(memory, type, width, height, bands, layout, ownsMemory)) {
  dataOrg = ima_memory_source_operation::simpleOrgOf(buffer);
  colorSpaceAttribute = declareColorSpaceAttribute("colorSpace", colorSpace, this);
}

// DroskRefCount and ImaTransform are virtual bases, so this most derived class has to initialise
// them itself. The reference count starts afresh instead of being copied, and ImaTransform must be
// given other or it would be default-constructed. The attribute pointer is looked up in this
// object, because the one in other points at an attribute that other owns.
ImaMemorySourceOperation::ImaMemorySourceOperation(const ImaMemorySourceOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other), buffer(other.buffer),
      dataOrg(other.dataOrg), colorSpaceAttribute(findColorSpaceAttribute("colorSpace", this)) {}

ImaMemorySourceOperation::~ImaMemorySourceOperation() = default;

DroskSmartPtr<ImaTransform> ImaMemorySourceOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaMemorySourceOperation(*this));
}

void ImaMemorySourceOperation::setupTransform() {
  if (buffer.isNull()) {
    setStatus(ImaError(600, "The external buffer of transform " + label + "(" + className() + ") is null",
                       kImaMemorySourceOperationFile, __LINE__));
    return;
  }
  // A buffer that had no simple organisation at construction is looked at once more before the
  // setup gives up with error 150.
  if (dataOrg.isNull()) dataOrg = ima_memory_source_operation::simpleOrgOf(buffer);
  if (dataOrg.isNull()) {
    setStatus(ImaError(
        150, "The external buffer of transform " + label + "(" + className() + ") has no simple data organization",
        kImaMemorySourceOperationFile, __LINE__));
    return;
  }
  ConstDroskSmartPtr<ImaColorSpace> colors = colorSpaceAttribute->getValue();
  // Without a colour space the bands get a generic one with the limits of the element type. For a
  // type that rangeOf does not list, these are -2147483648 and 2147483647.
  if (colors.isNull()) {
    double minimum = 0;
    double maximum = 0;
    ima_memory_source_operation::rangeOf(dataOrg->elementType(), minimum, maximum);
    colors = ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(dataOrg->numBands, minimum, maximum));
  }
  // Only the size goes into the coordinate space, not the position: a buffer of 100 by 50 at (10,
  // 10) still gives a space of 100 by 50.
  const ImaRect &rect = buffer->getRect();
  const ConstDroskSmartPtr<ImaXyCoordSpace> space(
      new ImaXyCoordSpace(static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height)));
  getPrimaryImageOutput()->setAttributes(true, space, colors, ConstDroskSmartPtr<ImaDataOrg>(dataOrg.get()));
  clearStatus();
}

// The buffer is used without a null test, so setupTransform must have succeeded first; it is the
// step that refuses a null buffer.
void ImaMemorySourceOperation::genRect(const DroskSmartPtr<ImaRectBuffer> &target,
                                       const DroskSmartPtr<ImaImageRequestDesc> &) {
  const ImaRect &wanted = target->getRect();
  const DroskSmartPtr<ImaRectBuffer> part = buffer->subBuffer(wanted);
  const ImaRect &have = part->getRect();
  // subBuffer may give a rectangle other than the one asked for, so sharing is considered only
  // when position and size both match exactly.
  const bool whole = have.x == wanted.x && have.y == wanted.y && have.width == wanted.width &&
                     have.height == wanted.height;
  const bool verbose = (imaDebugFlags() & 1u) != 0;
  // adoptData stands last because it alone changes the target, and && reaches it only when the
  // rectangle and layout tests have passed. If it returns false, control falls through to the
  // copy.
  if (whole && !target->getDataOrg().isNull() && target->getDataOrg()->isSameLayout(*part->getDataOrg(), false) &&
      target->adoptData(*part, true)) {
    if (verbose) drosk_platform::writeStandardOutputLine("Successfully shared without copying");
    return;
  }
  // Only the overlap is written. With a buffer of 100 by 100 at (0, 0) and a target of 20 by 10 at
  // (90, 0), common is 10 by 10 at (90, 0), and this method leaves the target's other ten columns
  // as they were. With no overlap it leaves the whole target so.
  const ImaRect common = wanted.intersect(buffer->getRect());
  if (common.isEmpty()) return;
  target->copyFrom(*part, common);
  if (verbose)
    drosk_platform::writeStandardOutputLine("Successfully copied [" + std::to_string(common.x) + "," +
                                            std::to_string(common.y) + "," + std::to_string(common.width) + "," +
                                            std::to_string(common.height) + "]");
}
