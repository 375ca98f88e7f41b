// "ICC Xform": publishes the ICC transform of its "xform" attribute on its
// value output "out", as a copy that builds its own library transform, so
// that chains of transforms can be assembled in the graph.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaICCXForm.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

class ImaXformTransform : public ImaTransform {
 public:
  using XformValue = ConstDroskSmartPtr<ImaICCXForm>;

  explicit ImaXformTransform(const XformValue &xform = XformValue());
  // Everything but the prepared copy.
  ImaXformTransform(const ImaXformTransform &other);
  ~ImaXformTransform() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override;
  // ImaError 4 without a transform, 123 when it cannot be built.
  void setupTransform() override;
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override;

  ImaSimpleAttribute<XformValue> *xform = nullptr;
  XformValue preparedXform;

 private:
  // A copy of the attribute's transform, loaded.
  void prepare();
};
