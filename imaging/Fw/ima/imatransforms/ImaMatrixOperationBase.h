// What the matrix operations ("Matrix", "MatrixByte") share: the
// "clipping", "transformMatrix" and "outColorSpace" attributes, the set-up
// that fits the matrix to the bands (one row per output band, one column
// per input band and an optional last column of offsets), and the kernel
// choice per render: the fixed-point kernel for 3- and 4-band 16-bit
// images, the unrolled 3x3 kernel, else the general kernels.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaMatrix.h"
#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"

class ImaMatrixOperationBase : public ImaPointOperation {
 public:
  ~ImaMatrixOperationBase() override;

  void setupTransform() override;

  void setClipping(bool clip) { clippingAttribute->setValue(clip); }
  void setTransformMatrix(const ImaMatrix<double> &matrix) { matrixAttribute->setValue(matrix); }
  const ImaMatrix<double> &getTransformMatrix() const { return matrixAttribute->getValue(); }
  bool hasOffset() const { return hasOffsetColumn; }

  // The registry's default: one process-wide 0x0 matrix.
  static const ImaMatrix<double> &emptyMatrix();

 protected:
  ImaMatrixOperationBase(const DroskSmartPtr<ImaTransform> &input, const ImaMatrix<double> &matrix);
  ImaMatrixOperationBase(const ImaMatrixOperationBase &other);

  // The kernel for a tile, general kernels with coefficients of type M.
  template <class M>
  DroskSmartPtr<ImaImageOp> chooseOp(const ImaTileId &id, const char *source, std::int32_t offsetLine,
                                     std::int32_t plainLine);

  ImaSimpleAttribute<bool> *clippingAttribute = nullptr;
  ImaSimpleAttribute<ImaMatrix<double>> *matrixAttribute = nullptr;
  ImaSimpleAttribute<ConstDroskSmartPtr<ImaColorSpace>> *outColorSpaceAttribute = nullptr;
  std::int32_t outputBands = 0;
  bool hasOffsetColumn = false;

 private:
  struct ClipRange {
    bool clip;
    double minimum;
    double maximum;
  };
  ClipRange chooseSpecialOp();
};
