#include "ImaResampleOperation.h"

#include <limits>
#include <string>

#include "DroskEnv.h"
#include "Ima8bitResampleOp.h"
#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaIntResampleOpT.h"
#include "ImaResampleOpT.h"
#include "ImaResampleOpU8P3Mmx.h"
#include "ImaResampleUserOpT.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"

namespace ima_resample_operation {

const char *const kImaResampleOperationFile = "ImaResampleOperation";

DroskSmartPtr<ImaTransform> makeResample() { return DroskSmartPtr<ImaTransform>(new ImaResampleOperation()); }

const ImaTransformFactoryEntry ImaResampleOperationRegistryEntry("ImaResampleOperation", "Resample", 2, 6,
                                                                 makeResample);

// A range bound as a sample of type T, held inside T's range.
template <class T>
T bound(double v) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    if (!(v > std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
    if (!(v < std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  }
  return static_cast<T>(v);
}

}  // namespace ima_resample_operation

ImaResampleOperation::ImaResampleOperation(const DroskSmartPtr<ImaTransform> &input)
    : ImaResampleOperationBase(input, ImaValue(0, IMA_UNIT_ARBITRARY), ImaValue(0, IMA_UNIT_ARBITRARY),
                               ImaResamplingType::NEAREST, ImaResamplingMode::SCALEXY) {}

ImaResampleOperation::ImaResampleOperation(const ImaResampleOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaResampleOperationBase(other) {}

ImaResampleOperation::~ImaResampleOperation() = default;

DroskSmartPtr<ImaTransform> ImaResampleOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaResampleOperation(*this));
}

void ImaResampleOperation::setupTransform() {
  ImaResampleOperationBase::setupTransform();
  if (hasGoodStatus()) checkInputTypeSwitchable(-1);
}

DroskSmartPtr<ImaImageOp> ImaResampleOperation::determineOp(const ImaTileId &id, std::int32_t) {
  using ima_resample_operation::bound;
  const KernelInputs k = kernelInputs(id);
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  const std::int32_t code = type.code();
  if (code == ImaDataType::UnsignedChar) {
    if (k.function != nullptr)
      return new ImaResampleUserOpT<unsigned char>(k.image, k.width, k.height, k.function, k.size, k.function, k.size,
                                                   bound<unsigned char>(k.low), bound<unsigned char>(k.high));
    if (DroskEnv::optimization() && DroskEnv::integerKernel() && DroskEnv::isIntelMmx() && k.inBands == k.outBands &&
        (k.inBands == 3 || k.inBands == 4))
      return new ImaResampleOpU8P3Mmx(k.image, k.width, k.height, k.type, bound<std::int32_t>(k.low),
                                      bound<std::int32_t>(k.high));
    if (optimized8bit->getValue() && DroskEnv::get(u"noopt8") != u"1" && k.type == ImaResamplingType::BILINEAR)
      return new Ima8bitResampleOp(k.image, k.width, k.height, k.type, 16);
  } else if (k.function != nullptr) {
    if (code == ImaDataType::Short)
      return new ImaResampleUserOpT<short>(k.image, k.width, k.height, k.function, k.size, k.function, k.size,
                                           bound<short>(k.low), bound<short>(k.high));
    if (code == ImaDataType::Float)
      return new ImaResampleUserOpT<float>(k.image, k.width, k.height, k.function, k.size, k.function, k.size,
                                           bound<float>(k.low), bound<float>(k.high));
    ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_resample_operation::kImaResampleOperationFile,
                                          __LINE__);
  }
  const bool resized = k.width != k.image->imageRect().width || k.height != k.image->imageRect().height;
  if (integerMath->getValue() && resized && k.high < 1048576.0) {
    if (code == ImaDataType::UnsignedChar)
      return new ImaIntResampleOpT<unsigned char>(k.image, k.width, k.height, k.type, bound<unsigned char>(k.low),
                                                  bound<unsigned char>(k.high));
    if (code == ImaDataType::Short)
      return new ImaIntResampleOpT<short>(k.image, k.width, k.height, k.type, bound<short>(k.low),
                                          bound<short>(k.high));
    if (code != ImaDataType::Float)
      ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_resample_operation::kImaResampleOperationFile,
                                            __LINE__);
  }
  if (code == ImaDataType::UnsignedChar)
    return new ImaResampleOpT<unsigned char>(k.image, k.width, k.height, k.type, bound<unsigned char>(k.low),
                                             bound<unsigned char>(k.high));
  if (code == ImaDataType::Short)
    return new ImaResampleOpT<short>(k.image, k.width, k.height, k.type, bound<short>(k.low), bound<short>(k.high));
  if (code == ImaDataType::Float)
    return new ImaResampleOpT<float>(k.image, k.width, k.height, k.type, bound<float>(k.low), bound<float>(k.high));
  ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_resample_operation::kImaResampleOperationFile, __LINE__);
}
