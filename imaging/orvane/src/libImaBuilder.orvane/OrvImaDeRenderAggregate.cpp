#include "OrvImaDeRenderAggregate.h"

#include "OrvDeRender.h"
#include "orvMakeRenderEffect.h"

namespace orv_ima_de_render_aggregate {

const char *const kOrvImaDeRenderAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaDeRenderAggregate";
const char *const kFunction = "OrvImaDeRenderAggregate::OrvImaDeRenderAggregate";
// The shared transform's failures name the class as it once was called.
const char *const kEffectContext = "OrvImaDeRenderAggregate::OrvDeRenderAggregate";
const OrvImaOperandRefusal kNotDeRender{102, "OrvImaDeRenderAggregate", "Can't get DeRender operand pointer"};

}  // namespace orv_ima_de_render_aggregate

OrvImaDeRenderAggregate::OrvImaDeRenderAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("deRender") {
  using orv_ima_de_render_aggregate::kOrvImaDeRenderAggregateFile;
  build(
      source, orv_ima_de_render_aggregate::kFunction, kOrvImaDeRenderAggregateFile,
      [](OrvDeRenderOperand &render, DroskSmartPtr<ImaOperation> &made) {
        return orvMakeRenderEffect<OrvDeRender>(render.profile, orv_ima_de_render_aggregate::kEffectContext,
                                                kOrvImaDeRenderAggregateFile, made);
      },
      orv_ima_de_render_aggregate::kNotDeRender, false);
}

DroskSmartPtr<ImaTransform> OrvImaDeRenderAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaDeRenderAggregate(*this));
}
