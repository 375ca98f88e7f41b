/*
 * Picks the kernel that computes each output tile for unsigned 8-bit, signed 16-bit and float
 * samples. The base class does the set-up and collects the image, sizes, bands and range; the tile
 * step here tries the specialised eight-bit kernels first and leaves everything else to the base's
 * general choice.
 */
#include "ImaResampleOperation.h"

#include <string>

#include "DroskEnv.h"
#include "Ima8bitResampleOp.h"
#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaResampleOpU8P3Mmx.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "imaHeldSample.h"

namespace ima_resample_operation {

const char *const kImaResampleOperationFile = "ImaResampleOperation";

DroskSmartPtr<ImaTransform> makeResample() { return DroskSmartPtr<ImaTransform>(new ImaResampleOperation()); }

const ImaTransformFactoryEntry ImaResampleOperationRegistryEntry("ImaResampleOperation", "Resample", 2, 6,
                                                                 makeResample);

}  // namespace ima_resample_operation

// The zero sizes make targetSize derive the target from the scale attributes, and the arbitrary
// unit leaves "fixedScaling" false.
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
  // The type check is skipped after a failed set-up, so the earlier error stays the status.
  if (hasGoodStatus()) checkInputTypeSwitchable(-1);
}

DroskSmartPtr<ImaImageOp> ImaResampleOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const KernelInputs k = kernelInputs(id);
  // The output's sample type selects the case, while setupTransform checked the input's.
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  switch (type.code()) {
    case ImaDataType::UnsignedChar:
      // A caller's function rules out both eight-bit kernels, which take no function;
      // interpolatingKernel handles it.
      if (k.function == nullptr) {
        // The band counts must agree as well as be 3 or 4: four bands in and three out fall
        // through to the next test.
        if (DroskEnv::optimization() && DroskEnv::integerKernel() && DroskEnv::isIntelMmx() &&
            k.inBands == k.outBands && (k.inBands == 3 || k.inBands == 4))
          return new ImaResampleOpU8P3Mmx(k.image, k.width, k.height, k.type, imaHeldSample<std::int32_t>(k.low),
                                          imaHeldSample<std::int32_t>(k.high));
        // Reached, for example, by one-band images. NEAREST and BICUBIC go on to
        // interpolatingKernel.
        if (optimized8bit->getValue() && DroskEnv::get(u"noopt8") != u"1" && k.type == ImaResamplingType::BILINEAR)
          return new Ima8bitResampleOp(k.image, k.width, k.height, k.type, 16);
      }
      return interpolatingKernel<unsigned char>(k);
    case ImaDataType::Short:
      return interpolatingKernel<short>(k);
    case ImaDataType::Float:
      return interpolatingKernel<float>(k);
    default:
      ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_resample_operation::kImaResampleOperationFile,
                                            __LINE__);
  }
}
