// "ICC Xform Combine": joins the ICC transforms arriving on its inputs
// "in0", "in1", ... in input order into one transform on "out". One live
// input passes its transform through as it is; none gives an empty value.
// "MaxICCProfiles" sets the number of inputs. The transform holds one use
// of the colour-management library for its life.
#pragma once

#include <cstdint>

#include "DroskError.h"
#include "DroskSmartPtr.h"
#include "ImaICCXForm.h"
#include "ImaInputConnectionPoint.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

class ImaXformCombineTransform : public ImaTransform {
 public:
  using XformValue = ConstDroskSmartPtr<ImaICCXForm>;

  // Input i connected to output 0 of source i, for each one given.
  explicit ImaXformCombineTransform(const DroskSmartPtr<ImaTransform> &source0 = DroskSmartPtr<ImaTransform>(),
                                    const DroskSmartPtr<ImaTransform> &source1 = DroskSmartPtr<ImaTransform>(),
                                    const DroskSmartPtr<ImaTransform> &source2 = DroskSmartPtr<ImaTransform>(),
                                    const DroskSmartPtr<ImaTransform> &source3 = DroskSmartPtr<ImaTransform>());
  ImaXformCombineTransform(const ImaXformCombineTransform &) = delete;
  ~ImaXformCombineTransform() override;

  // A new combine transform with its defaults and this one's label; inputs
  // and their number are not carried over.
  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override;
  void setupTransform() override;
  // ImaError 600 when the library cannot join the transforms.
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override;

  // The non-empty ones joined in argument order, even a single one; empty
  // when all are.
  static XformValue combineXforms(const XformValue &x0, const XformValue &x1, const XformValue &x2,
                                  const XformValue &x3);

  // The input's status error with the note of which input it is, as the
  // transforms of ICC chains report a bad input.
  static DroskError inputNotOk(ImaInputConnectionPoint &input, std::int32_t index);

  // The most profiles the colour-management library joins in one transform;
  // a larger "MaxICCProfiles" (from graph text, say) is refused rather than
  // building inputs one at a time that no join could take.
  static constexpr std::int32_t kMostProfiles = 255;
  // ImaError 3 for a count above kMostProfiles; the count and the inputs
  // then stay as they were.
  static void refuseProfileCount(ImaSimpleAttribute<std::int32_t> &count, std::int32_t kept, const char *file);

  ImaSimpleAttribute<std::int32_t> *maxICCProfiles = nullptr;

 private:
  // Removes the inputs above the new number, or adds unconnected ones up
  // to it.
  void maxICCProfilesChanged(const DroskSmartPtr<ImaAttribute> &attribute);
};
