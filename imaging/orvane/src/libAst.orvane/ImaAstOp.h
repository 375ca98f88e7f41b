// The Ast pixel kernel's common part: the image it reads, the tone table and
// the fixed-point colour gain table, and what it asks of those tables
// before it computes; the operation's set-up asks the same of its
// attributes. The kernel over 16-bit samples (ImaAstOpT) is the render
// builder's.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "Tsc1DLut.h"

class ImaAstOp : public ImaImageOp {
 public:
  // Takes the "INTEL_MMX" platform setting as it is now.
  ImaAstOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
           const ConstDroskSmartPtr<Tsc1DLut> &colorLut);
  ~ImaAstOp() override;

  // Code 13 "toneLutPtr is NULL." without a tone table, code 13
  // "colorLutPtr is NULL." without a gain table, else code 1 "no error.".
  static ImaError checkLuts(const ConstDroskSmartPtr<Tsc1DLut> &toneLut, const ConstDroskSmartPtr<Tsc1DLut> &colorLut);
  // The sentence of a failed check, or null.
  static const char *lutProblem(const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                                const ConstDroskSmartPtr<Tsc1DLut> &colorLut);

  bool clearsMultimediaState() const { return mmxPlatform; }

 protected:
  DroskSmartPtr<Ima2DImage> image;
  ConstDroskSmartPtr<Tsc1DLut> toneLut;
  ConstDroskSmartPtr<Tsc1DLut> colorLut;
  // Under "INTEL_MMX" a kernel leaves the multimedia registers clear for
  // the floating-point code after it.
  bool mmxPlatform;
};
