// "ICC Xform Lut Combine": folds the one-dimensional table of "in1" into
// the ICC transform of "in0" and publishes the new transform on "out".
// With "prefix" the table is applied before the transform (its input
// curves are rewritten), otherwise after it (its output curves). The
// transform holds one use of the colour-management library for its life.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaICCXForm.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"
#include "Tsc1DLut.h"

class ImaXformLutCombineTransform : public ImaTransform {
 public:
  using XformValue = ConstDroskSmartPtr<ImaICCXForm>;
  using LutValue = ConstDroskSmartPtr<Tsc1DLut>;

  explicit ImaXformLutCombineTransform(const DroskSmartPtr<ImaTransform> &xformSource = DroskSmartPtr<ImaTransform>(),
                                       const DroskSmartPtr<ImaTransform> &lutSource = DroskSmartPtr<ImaTransform>());
  ImaXformLutCombineTransform(const ImaXformLutCombineTransform &) = delete;
  ~ImaXformLutCombineTransform() override;

  // A new one with its defaults and this one's label.
  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override;
  void setupTransform() override;
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override;

  // The table folded into a new transform. ImaError 4 for an empty
  // transform or table, 3 for a table that does not cover 0..a (a = 255
  // for an unsigned 8-bit table, else 4095) or a table form of another
  // kind, 600 for the library's failures.
  static XformValue fold(const ImaICCXForm &xform, const Tsc1DLut &table, bool tableFirst);

  ImaSimpleAttribute<bool> *prefix = nullptr;
};
