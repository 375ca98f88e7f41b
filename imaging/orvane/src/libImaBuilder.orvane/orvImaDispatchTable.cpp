#include "orvImaDispatchTable.h"

#include "OrvArfOperand.h"
#include "OrvAseaOperand.h"
#include "OrvAstOperand.h"
#include "OrvAdaptSharpOperand.h"
#include "OrvBBASOperand.h"
#include "OrvCitrasOperand.h"
#include "OrvDyefadeOperand.h"
#include "OrvFalloffOperand.h"
#include "OrvJpegDeblockOperand.h"
#include "OrvNraOperand.h"
#include "OrvPnrOperand.h"
#include "OrvImaAdaptSharpAggregate.h"
#include "OrvImaAstAggregate.h"
#include "OrvImaCitrasAggregate.h"
#include "OrvImaDeRenderAggregate.h"
#include "OrvImaProfileAggregate.h"
#include "OrvImaReRenderAggregate.h"
#include "OrvBlackPrintingOperand.h"
#include "OrvGainOffsetOperand.h"
#include "OrvImaBlackPrintingAggregate.h"
#include "OrvImaGainOffsetAggregate.h"
#include "OrvImaNeutralGammaAdjustAggregate.h"
#include "OrvImaNoiseFilteringAggregate.h"
#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNoiseFilteringOperand.h"
#include "OrvPfdOperand.h"
#include "OrvShastaOperand.h"
#include "orvCreateAggregate.h"
#include "orvCreateConvolutionAggregate.h"
#include "orvCreateMatrixAggregate.h"

namespace orv_ima_dispatch_table {

const char *const kOrvImaDispatchTableFile = "orvane/src/libImaBuilder.orvane/OrvImaBuilder";
const char *const kFunction = "OrvImaBuilder::getImaTransformGroup";

// The aggregates that the builder itself makes from their operands.
OrvErrorPtr makeAst(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvAstOperand, OrvImaAstAggregate>(
      operand, aggregate, kFunction, "Can't get AST operand pointer", "OrvImaAstAggregate", kOrvImaDispatchTableFile);
}

OrvErrorPtr makeCitras(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvCitrasOperand, OrvImaCitrasAggregate>(operand, aggregate, kFunction,
                                                                     "Can't get CITRAS operand pointer",
                                                                     "OrvImaCitrasAggregate", kOrvImaDispatchTableFile);
}

OrvErrorPtr makeAdaptSharp(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvAdaptSharpOperand, OrvImaAdaptSharpAggregate>(
      operand, aggregate, kFunction, "Can't get AdaptSharp operand pointer", "OrvImaAdaptSharpAggregate",
      kOrvImaDispatchTableFile);
}

// An aggregate made from its operand; with `NotMine` the builder checks
// the operand's class itself (102 `NotMine`), else the aggregate does.
template <class Operand, class Aggregate, const char *NotMine, const char *Name>
OrvErrorPtr makeAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<Operand, Aggregate>(operand, aggregate, kFunction, NotMine, Name, kOrvImaDispatchTableFile);
}

constexpr char kNotBlackPrinting[] = "Can't get black printing operand pointer";
constexpr char kBlackPrinting[] = "OrvImaBlackPrintingAggregate";
constexpr char kNotGainOffset[] = "Can't get gain offset operand pointer";
constexpr char kGainOffset[] = "OrvImaGainOffsetAggregate";
constexpr char kNotNeutralGamma[] = "Can't get neutral gamma adjust operand pointer";
constexpr char kNeutralGamma[] = "OrvImaNeutralGammaAdjustAggregate";
constexpr char kNotNoiseFiltering[] = "Can't get noise filtering operand pointer";
constexpr char kNoiseFiltering[] = "OrvImaNoiseFilteringAggregate";
constexpr char kDeRender[] = "OrvImaDeRenderAggregate";
constexpr char kProfile[] = "OrvImaProfileAggregate";
constexpr char kReRender[] = "OrvImaReRenderAggregate";

// Every code the builder knows. A null factory: that aggregate is not in
// this build, and an operand of the code fails the build.
constexpr OrvImaDispatchEntry kEntries[] = {
    orvImaPass(801),
    orvImaSingle(802, orvCreateMatrixAggregate),
    orvImaPass(803),
    orvImaSingle(804, orvCreateConvolutionAggregate),
    orvImaPass(805),
    orvImaLut(806),
    orvImaPass(807),
    orvImaSingle(808, OrvFalloffOperand::createAggregate),
    orvImaSingle(809, OrvJpegDeblockOperand::createAggregate),
    orvImaSingle(810, makeAst),
    orvImaSingle(811, makeCitras),
    orvImaSingle(812, makeAdaptSharp),
    orvImaSingle(813, OrvNraOperand::createAggregate),
    orvImaSingle(814, OrvPnrOperand::createAggregate),
    orvImaSingle(815, makeAggregate<OrvProfileOperand, OrvImaProfileAggregate, nullptr, kProfile>),
    orvImaAsea(816, OrvAseaOperand::createAggregate),
    orvImaSingle(817, OrvArfOperand::createAggregate),
    orvImaSingle(818, OrvDyefadeOperand::createAggregate),
    orvImaSingle(819, makeAggregate<OrvDeRenderOperand, OrvImaDeRenderAggregate, nullptr, kDeRender>),
    orvImaSingle(820, makeAggregate<OrvReRenderOperand, OrvImaReRenderAggregate, nullptr, kReRender>),
    orvImaSingle(821, OrvPfdOperand::createAggregate),
    orvImaSingle(822, OrvBBASOperand::createAggregate),
    orvImaDefect(824, nullptr),   // BlemishAggregate per record
    orvImaDefect(825, nullptr),   // DateAggregate per record
    orvImaDefect(826, nullptr),   // DustAggregate per record
    orvImaDefect(827, nullptr),   // RedEyeAggregate per record, with the smoothing kernel
    orvImaDefect(828, nullptr),   // ScratchAggregate per record
    orvImaSingle(829, nullptr),   // OrvImaAreaAggregate
    orvImaSingle(830, makeAggregate<OrvBlackPrintingOperand, OrvImaBlackPrintingAggregate, kNotBlackPrinting, kBlackPrinting>),
    orvImaSingle(831, makeAggregate<OrvGainOffsetOperand, OrvImaGainOffsetAggregate, kNotGainOffset, kGainOffset>),
    orvImaSingle(832, makeAggregate<OrvNeutralGammaAdjustOperand, OrvImaNeutralGammaAdjustAggregate, kNotNeutralGamma,
                                  kNeutralGamma>),
    orvImaSingle(833,
                 makeAggregate<OrvNoiseFilteringOperand, OrvImaNoiseFilteringAggregate, kNotNoiseFiltering, kNoiseFiltering>),
    orvImaSingle(3001, OrvShastaOperand::createAggregate),
};

}  // namespace orv_ima_dispatch_table

const OrvImaDispatchTable orvImaDispatchTable = {
    orv_ima_dispatch_table::kEntries,
    sizeof(orv_ima_dispatch_table::kEntries) / sizeof(orv_ima_dispatch_table::kEntries[0])};
