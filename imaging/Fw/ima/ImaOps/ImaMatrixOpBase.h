// What the matrix kernels share: the input image, the clip flag, the
// output band count, the checks of the output description and the
// conversion of the clip bounds to the samples' type.
//
// A kernel copies its coefficients when made; a render's tiles may be
// computed on several threads at once, each with its own scratch.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaMatrix.h"
#include "imaTruncatedSample.h"

class ImaMatrixOpBase : public ImaImageOp {
 public:
  // The general kernels' pixel scratch holds this many input bands.
  static constexpr std::int32_t kMostInputBands = 12;

  ~ImaMatrixOpBase() override;

  // False when the fixed-point preparation could not quantise a row (the
  // operation then takes another kernel).
  bool isUsable() const { return !setupFailed; }

 protected:
  ImaMatrixOpBase(const DroskSmartPtr<Ima2DImage> &input, std::int32_t outputBands, bool clip);

  // The checks every kernel makes, in order: the input's element type, the
  // band count set, the matrix's entries, its shape against the bands, and
  // the clip bounds (`reversed`: the maximum below the minimum). `file`
  // and the lines name the kernel's source.
  bool describe(ImaOutputInfo &info, const std::type_info &element, std::int32_t elementSize,
                const ImaMatrixBase &matrix, bool reversed, const char *file, std::int32_t emptyLine,
                std::int32_t clipLine, std::int32_t mostInputBands);

  DroskSmartPtr<Ima2DImage> inputImage;
  bool clip;
  std::int32_t outputBands;
  bool setupFailed = false;
};
