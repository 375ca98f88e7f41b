// What the matrix kernels share: the input image, the clip flag, the
// output band count, the checks of the output description and the
// conversion of the clip bounds to the samples' type.
//
// A kernel copies its coefficients when made; a render's tiles may be
// computed on several threads at once, each with its own scratch.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaMatrix.h"

class ImaMatrixOpBase : public ImaImageOp {
 public:
  // The general kernels' pixel scratch holds this many input bands.
  static constexpr std::int32_t kMostInputBands = 12;

  ~ImaMatrixOpBase() override;

  // False when the fixed-point preparation could not quantise a row (the
  // operation then takes another kernel).
  bool isUsable() const { return !setupFailed; }

  // A clip bound as a sample: truncated toward zero and kept to the low
  // bits for integer samples (0 beyond 64 bits), nearest for float.
  template <class T>
  static T bound(double v) {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(v);
    } else {
      const double t = std::trunc(v);
      if (!(std::fabs(t) < 9.2e18)) return T(0);
      return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(static_cast<std::int64_t>(t))));
    }
  }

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
