/*
 * Connects the black print kernel to the operation framework: it registers a default operation,
 * clones and sets up operations, and makes a kernel for a requested tile. determineOp lets
 * imaEBPDetermineOp pick the sample type, fetches the matching output of the base's pad operation
 * and passes both images to kernelFor, which reads the attributes for that code range.
 */
#include "ImaEBPBlackPrintOperation.h"

#include "ImaEBPBlackPrintOp.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"
#include "imaEBPFrame.h"

namespace ima_ebp_black_print_operation {

// A namespace-scope object, so its constructor runs during static initialisation; it holds the
// address of makeDefault rather than a finished operation.
const ImaTransformFactoryEntry ImaEBPBlackPrintOperationRegistryEntry("ImaEBPBlackPrintOperation", "EBPBlackPrint", 2,
                                                                      13, &ImaEBPBlackPrintOperation::makeDefault);

template <class T>
DroskSmartPtr<ImaImageOp> kernelFor(const ImaEBPBlackPrintOperation &node, Ima2DImage *image, std::int32_t maxValue,
                                    Ima2DImage *padded) {
  // The code range, not the sample type, selects the attribute set. checkAttributes makes the same
  // choice, so the two must change together or the kernel would get values that were not the ones
  // checked.
  const bool plain = maxValue == 255;
  return DroskSmartPtr<ImaImageOp>(new ImaEBPBlackPrintOp<T>(
      DroskSmartPtr<Ima2DImage>(image), static_cast<T>(maxValue),
      getAttributeValue<double>(&node, plain ? "lumaThreshold" : "lumaThresholdRomm12"),
      getAttributeValue<double>(&node, plain ? "chromaThreshold" : "chromaThresholdRomm12"),
      getAttributeValue<std::int32_t>(&node, plain ? "lumaThresholdMax" : "lumaThresholdMaxRomm12"),
      getAttributeValue<std::int32_t>(&node, plain ? "chromaThresholdMax" : "chromaThresholdMaxRomm12"),
      getAttributeValue<double>(&node, plain ? "ratio" : "ratioRomm12"), getAttributeValue<ImaPadOp::Pad>(&node, "pad"),
      getAttributeValue<double>(&node, "padValue"), DroskSmartPtr<Ima2DImage>(padded)));
}

}  // namespace ima_ebp_black_print_operation

DroskSmartPtr<ImaTransform> ImaEBPBlackPrintOperation::makeDefault() {
  // The values alternate between the 8-bit and the 12-bit setting: luma thresholds 0.5 and 0.3,
  // chroma thresholds 0.25 and 0.1, caps 50 and 400, then 20 and 160, ratios 0.4 and 0.6.
  return DroskSmartPtr<ImaTransform>(new ImaEBPBlackPrintOperation(DroskSmartPtr<ImaTransform>(), 0.5, 0.3, 0.25, 0.1,
                                                                   50, 400, 20, 160, 0.4, 0.6, ImaPadOp::EXTEND, 0.0));
}

ImaEBPBlackPrintOperation::~ImaEBPBlackPrintOperation() = default;

DroskSmartPtr<ImaTransform> ImaEBPBlackPrintOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaEBPBlackPrintOperation(*this));
}

void ImaEBPBlackPrintOperation::setupTransform() {
  ImaEBPBlackPrintOperationBase::setupTransform();
  // The type is tested only when the base left a good status, so an earlier error is not followed
  // by a second one.
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

DroskSmartPtr<ImaImageOp> ImaEBPBlackPrintOperation::determineOp(const ImaTileId &id, std::int32_t) {
  // Only the type of sample matters; its value is not used. The lambda holds id by reference and
  // so must not outlive this call.
  return imaEBPDetermineOp(*this, id, [this, &id](auto sample, Ima2DImage *image, std::int32_t maxValue) {
    // The padded image: the pad operation's output two pixels wider and
    // higher, tile for tile.
    const ImaTileId widened(id.column, id.row, id.width + 2, id.height + 2);
    Ima2DImage *padded = padOperation()->getPrimaryImageOutput()->get2DImage(widened);
    return ima_ebp_black_print_operation::kernelFor<decltype(sample)>(*this, image, maxValue, padded);
  });
}
