/*
 * Fits a coefficient matrix to the input and output bands, then picks a kernel for each requested
 * tile. Set-up must succeed first: it records the output band count and whether the last column
 * holds offsets, and the kernel choice relies on both. The choice runs from the most specialised
 * kernel to the general ones, all given the same clip range. Set-up problems are reported through
 * the status, while an unsupported sample type is raised during the kernel choice.
 */
#include "ImaMatrixOperationBase.h"

#include <string>

#include "DroskEnv.h"
#include "DroskProcessWide.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaMatrixOffsetOpTT.h"
#include "ImaMatrixOp3x3TT.h"
#include "ImaMatrixOpI16p3Mmx.h"
#include "ImaMatrixOpTT.h"
#include "declareAttribute.h"
#include "declareColorSpaceAttribute.h"
#include "getAttributeValue.h"

namespace ima_matrix_operation_base {

const char *const kImaMatrixOperationBaseFile = "ImaMatrixOperation";

// Gives the 0x0 matrix a default-constructible holder for the process-wide instance, so the
// reference handed out as a default argument refers to a shared object and not to a temporary.
struct EmptyMatrix {
  ImaMatrix<double> matrix{0, 0};
};
DroskProcessWide<EmptyMatrix> emptyMatrix;

// T is the sample type and M the coefficient type of the kernel. The matrix itself is handed over
// in doubles in either case.
template <class T, class M>
DroskSmartPtr<ImaImageOp> general(bool offset, const DroskSmartPtr<Ima2DImage> &image, const ImaMatrix<double> &m,
                                  std::int32_t bands, double low, double high, bool clip) {
  if (offset) return DroskSmartPtr<ImaImageOp>(new ImaMatrixOffsetOpTT<T, M>(image, m, bands, low, high, clip));
  return DroskSmartPtr<ImaImageOp>(new ImaMatrixOpTT<T, M>(image, m, bands, low, high, clip));
}

}  // namespace ima_matrix_operation_base

using ima_matrix_operation_base::kImaMatrixOperationBaseFile;

const ImaMatrix<double> &ImaMatrixOperationBase::emptyMatrix() {
  return ima_matrix_operation_base::emptyMatrix.get().matrix;
}

// The attribute names are also the keys by which the copy constructor finds them again, so both
// places must change together. A null input leaves the operation unconnected.
ImaMatrixOperationBase::ImaMatrixOperationBase(const DroskSmartPtr<ImaTransform> &input,
                                               const ImaMatrix<double> &matrix)
    : ImaPointOperation("in", "out") {
  clippingAttribute = declareAttribute<bool>("clipping", true, this);
  matrixAttribute = declareAttribute<ImaMatrix<double>>("transformMatrix", matrix, this);
  outColorSpaceAttribute = declareColorSpaceAttribute("outColorSpace", ConstDroskSmartPtr<ImaColorSpace>(), this);
  if (!input.isNull()) connect(0, input, 0);
}

// The attribute pointers are looked up in the new object, because the other's pointers would make
// the setters here change the other operation. The band count and offset flag are not copied: they
// start at 0 and false until set-up runs on the copy.
ImaMatrixOperationBase::ImaMatrixOperationBase(const ImaMatrixOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaPointOperation(other),
      clippingAttribute(findSimpleAttribute<bool>(this, "clipping")),
      matrixAttribute(findSimpleAttribute<ImaMatrix<double>>(this, "transformMatrix")),
      outColorSpaceAttribute(findColorSpaceAttribute("outColorSpace", this)) {}

ImaMatrixOperationBase::~ImaMatrixOperationBase() = default;

void ImaMatrixOperationBase::setupTransform() {
  ImaPointOperation::setupTransform();
  // Derived classes test the status after this method, so each refusal below sets it and returns
  // at once.
  if (!hasGoodStatus()) return;
  ImaImageOutputCP *out = getPrimaryImageOutput();
  const ConstDroskSmartPtr<ImaColorSpace> inSpace = getPrimaryImageInput()->getColorSpace();
  // Without a colour space the input's bands are its data's.
  const std::int32_t nIn = inSpace.isNull() ? getPrimaryImageInput()->numBands() : inSpace->getNumBands();
  const ConstDroskSmartPtr<ImaColorSpace> requested = outColorSpaceAttribute->getValue();
  if (!requested.isNull()) out->setColorSpace(requested);
  const ImaMatrix<double> &m = getTransformMatrix();
  // A 3-band input takes a matrix of 3 columns, or of 4 when the last one holds offsets; 2 or 5
  // columns are refused. An empty matrix has 0 columns and so fails for any input that has bands.
  if (nIn != m.columns && nIn + 1 != m.columns) {
    setStatus(ImaError(153,
                       "Input of " + std::to_string(nIn) + " bands is not compatible with " +
                           std::to_string(m.columns) + "-col matrix.",
                       kImaMatrixOperationBaseFile, 87));
    return;
  }
  // The general kernels stage a pixel's input bands in a scratch of fixed
  // size: more bands are refused here rather than overrun there.
  if (nIn > ImaMatrixOpBase::kMostInputBands) {
    setStatus(ImaError(153,
                       "Input of " + std::to_string(nIn) + " bands is more than the " +
                           std::to_string(ImaMatrixOpBase::kMostInputBands) + " bands a matrix can take.",
                       kImaMatrixOperationBaseFile, __LINE__));
    return;
  }
  // With 3 input bands, 4 columns give true and 3 give false.
  hasOffsetColumn = nIn + 1 == m.columns;
  ConstDroskSmartPtr<ImaColorSpace> outSpace = requested;
  // With no requested space, the output follows the input's: a 3-row matrix on 3 bands keeps the
  // same space, while a 1-row matrix asks for a one-band variant of it.
  if (outSpace.isNull() && !inSpace.isNull()) {
    outSpace = m.rows == nIn ? inSpace : inSpace->withBands(m.rows);
    out->setColorSpace(outSpace);
  }
  // Without any colour space the row count decides, and the check below passes by construction. A
  // requested 3-band space with a 4-row matrix is refused there.
  outputBands = outSpace.isNull() ? m.rows : outSpace->getNumBands();
  if (outputBands != m.rows) {
    setStatus(ImaError(153,
                       "Output of " + std::to_string(outputBands) + " bands is not compatible with " +
                           std::to_string(m.rows) + "-row matrix.",
                       kImaMatrixOperationBaseFile, 110));
    return;
  }
  // The input's data organisation is adapted only when the band count differs from that of the
  // input's data.
  if (outputBands != getPrimaryImageInput()->numBands())
    out->setDataOrg(getPrimaryImageInput()->getDefaultDataOrg()->withBands(outputBands));
  clearStatus();
}

// Returns the limits along with the clip flag. The colour space's limits apply only when clipping
// is on; otherwise the limits of the sample type are filled in, even with the flag false, so the
// kernels get definite numbers.
ImaMatrixOperationBase::ClipRange ImaMatrixOperationBase::chooseSpecialOp() {
  ClipRange range{clippingAttribute->getValue(), 0, 0};
  ImaImageOutputCP *out = getPrimaryImageOutput();
  const ConstDroskSmartPtr<ImaColorSpace> space = out->getColorSpace();
  if (range.clip && !space.isNull()) {
    range.minimum = space->minValue;
    range.maximum = space->maxValue;
    return range;
  }
  // Clipping without a colour space holds the samples' own range.
  const ImaDataType type = out->commonPrecision();
  if (type == ImaDataType::UnsignedChar) {
    range.minimum = 0;
    range.maximum = 255;
  } else if (type == ImaDataType::Short) {
    range.minimum = -32768;
    range.maximum = 32767;
  } else if (type == ImaDataType::Float) {
    // These are the largest finite float values, written as doubles.
    range.minimum = -3.4028234663852886e38;
    range.maximum = 3.4028234663852886e38;
  } else {
    ImaCoreMisc::throwUnsupportedDataType(type, className(), kImaMatrixOperationBaseFile, 176);
  }
  return range;
}

// Needs a completed set-up for outputBands and hasOffsetColumn. M reaches only the general
// kernels, and the source name and the two numbers serve only the final error.
template <class M>
DroskSmartPtr<ImaImageOp> ImaMatrixOperationBase::chooseOp(const ImaTileId &id, const char *source,
                                                           std::int32_t offsetLine, std::int32_t plainLine) {
  using ima_matrix_operation_base::general;
  const DroskSmartPtr<Ima2DImage> image(getMatchingResolutionInput(id, 0, 0));
  const ImaMatrix<double> &m = getTransformMatrix();
  const std::int32_t nIn = getPrimaryImageInput()->numBands(), nOut = getPrimaryImageOutput()->numBands();
  const ClipRange range = chooseSpecialOp();
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  const ImaDataType inType = getPrimaryImageInput()->commonPrecision();
  // With optimization off, both special kernels are skipped and the general ones handle every
  // supported type.
  if (DroskEnv::optimization()) {
    if (DroskEnv::integerKernel() && DroskEnv::isIntelMmx() && type == ImaDataType::Short &&
        inType == ImaDataType::Short && (nIn == 3 || nIn == 4) && (nOut == 3 || nOut == 4)) {
      const DroskSmartPtr<ImaMatrixOpI16p3Mmx> fixed(
          new ImaMatrixOpI16p3Mmx(image, m, outputBands, range.minimum, range.maximum, range.clip));
      // The fixed-point kernel can tell whether it suits this matrix and range only once built. If
      // it does not, the choice continues with the kernels below.
      if (fixed->isUsable()) return DroskSmartPtr<ImaImageOp>(fixed.get());
    }
    // Three columns for three bands leave no place for offsets, so this kernel needs no offset
    // variant. A 3x4 matrix on three bands goes on to the general offset kernel.
    if (m.rows == 3 && m.columns == 3 && nIn == 3 && nOut == 3) {
      const auto made = [&](ImaImageOp *op) { return DroskSmartPtr<ImaImageOp>(op); };
      if (type == ImaDataType::UnsignedChar)
        return made(new ImaMatrixOp3x3TT<unsigned char, double>(image, m, outputBands, range.minimum, range.maximum,
                                                                range.clip));
      if (type == ImaDataType::Short)
        return made(
            new ImaMatrixOp3x3TT<short, double>(image, m, outputBands, range.minimum, range.maximum, range.clip));
      if (type == ImaDataType::Float)
        return made(
            new ImaMatrixOp3x3TT<float, double>(image, m, outputBands, range.minimum, range.maximum, range.clip));
      ImaCoreMisc::throwUnsupportedDataType(type, className(), kImaMatrixOperationBaseFile, 214);
    }
  }
  // The output's precision selects the sample type; the input's is consulted only for the
  // fixed-point kernel.
  if (type == ImaDataType::UnsignedChar)
    return general<unsigned char, M>(hasOffsetColumn, image, m, outputBands, range.minimum, range.maximum, range.clip);
  if (type == ImaDataType::Short)
    return general<short, M>(hasOffsetColumn, image, m, outputBands, range.minimum, range.maximum, range.clip);
  if (type == ImaDataType::Float)
    return general<float, M>(hasOffsetColumn, image, m, outputBands, range.minimum, range.maximum, range.clip);
  ImaCoreMisc::throwUnsupportedDataType(type, className(), source, hasOffsetColumn ? offsetLine : plainLine);
}

// The template body is visible only in this source, so each coefficient type used by a derived
// operation must be instantiated here.
template DroskSmartPtr<ImaImageOp> ImaMatrixOperationBase::chooseOp<double>(const ImaTileId &, const char *,
                                                                            std::int32_t, std::int32_t);
template DroskSmartPtr<ImaImageOp> ImaMatrixOperationBase::chooseOp<unsigned char>(const ImaTileId &, const char *,
                                                                                   std::int32_t, std::int32_t);
