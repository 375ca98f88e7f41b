#include "OrvImaReRenderAggregate.h"

#include "OrvReRender.h"
#include "orvMakeRenderEffect.h"

namespace orv_ima_re_render_aggregate {

const char *const kOrvImaReRenderAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaReRenderAggregate";
const char *const kFunction = "OrvImaReRenderAggregate::OrvImaReRenderAggregate";
// The shared transform's failures name the class as it once was called.
const char *const kEffectContext = "OrvImaReRenderAggregate::OrvReRenderAggregate";
const OrvImaOperandRefusal kNotReRender{102, "OrvImaReRenderAggregate", "Can't get ReRender operand pointer"};

}  // namespace orv_ima_re_render_aggregate

OrvImaReRenderAggregate::OrvImaReRenderAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("reRender") {
  using orv_ima_re_render_aggregate::kOrvImaReRenderAggregateFile;
  build(
      source, orv_ima_re_render_aggregate::kFunction, kOrvImaReRenderAggregateFile,
      [](OrvReRenderOperand &render, DroskSmartPtr<ImaOperation> &made) {
        return orvMakeRenderEffect<OrvReRender>(render.profile, orv_ima_re_render_aggregate::kEffectContext,
                                                kOrvImaReRenderAggregateFile, made);
      },
      orv_ima_re_render_aggregate::kNotReRender, false);
}

DroskSmartPtr<ImaTransform> OrvImaReRenderAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaReRenderAggregate(*this));
}
