/*
 * Holds the constant table that leads from operand type codes to build steps and factories, with
 * the small adapters some entries need. The adapters bind an operand class, an aggregate class and
 * message texts to orvCreateAggregate or orvCreateDefectAggregates, which gives plain functions of
 * the two signatures used by the entries. A lookup takes the first entry with the code, so a
 * second entry of the same code would not be reached. Matrix and kernel operands are single steps
 * here, because their factories take the operand itself and do the widening to doubles.
 */
#include "orvImaDispatchTable.h"

#include "BlemishAggregate.h"
#include "DateAggregate.h"
#include "DustAggregate.h"
#include "OrvArfOperand.h"
#include "OrvAseaOperand.h"
#include "OrvAstOperand.h"
#include "OrvAdaptSharpOperand.h"
#include "OrvBBASOperand.h"
#include "OrvBlemishOperand.h"
#include "OrvCitrasOperand.h"
#include "OrvDateOperand.h"
#include "OrvDustOperand.h"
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
#include "OrvAreaOperand.h"
#include "OrvImaAreaAggregate.h"
#include "OrvImaBlackPrintingAggregate.h"
#include "OrvImaGainOffsetAggregate.h"
#include "OrvImaNeutralGammaAdjustAggregate.h"
#include "OrvImaNoiseFilteringAggregate.h"
#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNoiseFilteringOperand.h"
#include "OrvPfdOperand.h"
#include "OrvRedEyeOperand.h"
#include "OrvScratchOperand.h"
#include "OrvShastaOperand.h"
#include "RedEyeAggregate.h"
#include "ScratchAggregate.h"
#include "orvCreateAggregate.h"
#include "orvCreateDefectAggregates.h"
#include "orvCreateConvolutionAggregate.h"
#include "orvCreateMatrixAggregate.h"
#include "orvImaRedEyeBlurKernel.h"

namespace orv_ima_dispatch_table {

// These two texts equal kOrvImaBuilderFile and kOrvImaBuilderFunction, which the defect factories
// report. They have to stay equal for a failure to name the same place whichever factory raised
// it.
const char *const kOrvImaDispatchTableFile = "orvane/src/libImaBuilder.orvane/OrvImaBuilder";
const char *const kFunction = "OrvImaBuilder::getImaTransformGroup";

// The aggregates that the builder itself makes from their operands.
OrvErrorPtr makeAst(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  // When the constructor runs out of memory the error is 202 with "Failed in 'new
  // OrvImaAstAggregate'. Caught bad_alloc."; when the allocation itself returns null, the same
  // text comes without the last sentence.
  return orvCreateAggregate<OrvAstOperand, OrvImaAstAggregate>(
      operand, aggregate, kFunction, "Can't get AST operand pointer", "OrvImaAstAggregate", kOrvImaDispatchTableFile);
}

// The wrapper is needed because a table entry holds a function of operand and out-argument only,
// while orvCreateAggregate also wants the texts.
OrvErrorPtr makeCitras(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvCitrasOperand, OrvImaCitrasAggregate>(operand, aggregate, kFunction,
                                                                     "Can't get CITRAS operand pointer",
                                                                     "OrvImaCitrasAggregate", kOrvImaDispatchTableFile);
}

// The class check is a dynamic_cast: a class derived from OrvAdaptSharpOperand passes, and a null
// operand is refused with 102 like one of another class.
OrvErrorPtr makeAdaptSharp(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvAdaptSharpOperand, OrvImaAdaptSharpAggregate>(
      operand, aggregate, kFunction, "Can't get AdaptSharp operand pointer", "OrvImaAdaptSharpAggregate",
      kOrvImaDispatchTableFile);
}

// An aggregate made from its operand; with `NotMine` the builder checks
// the operand's class itself (102 `NotMine`), else the aggregate does.
template <class Operand, class Aggregate, const char *NotMine, const char *Name>
OrvErrorPtr makeAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  // Operand matters only when NotMine is given, since a null text skips the cast altogether.
  return orvCreateAggregate<Operand, Aggregate>(operand, aggregate, kFunction, NotMine, Name, kOrvImaDispatchTableFile);
}

// Named arrays, because a string literal cannot be a template argument. Each pair is the refusal
// text and the class name that is put into the 202 message.
constexpr char kNotBlackPrinting[] = "Can't get black printing operand pointer";
constexpr char kBlackPrinting[] = "OrvImaBlackPrintingAggregate";
constexpr char kNotGainOffset[] = "Can't get gain offset operand pointer";
constexpr char kGainOffset[] = "OrvImaGainOffsetAggregate";
constexpr char kNotNeutralGamma[] = "Can't get neutral gamma adjust operand pointer";
constexpr char kNeutralGamma[] = "OrvImaNeutralGammaAdjustAggregate";
constexpr char kNotNoiseFiltering[] = "Can't get noise filtering operand pointer";
constexpr char kNoiseFiltering[] = "OrvImaNoiseFilteringAggregate";
// One aggregate per record of a defect operand; 102 `NotMine` for an
// operand of another class.
template <class Operand, class Aggregate, const char *NotMine, const char *Name>
OrvErrorPtr makeDefects(const DroskSmartPtr<OrvOperand> &operand, std::vector<DroskSmartPtr<ImaTransform>> &made) {
  // No finish step is passed, so these kinds get just their settings and region. Three records
  // give three aggregates; an operand without records gives an empty list and no error.
  return orvCreateDefectAggregates<Operand, Aggregate>(operand, made, NotMine, Name);
}

// Red eyes also get the builder's smoothing of the corrected borders.
void smoothRedEyeBorders(RedEyeAggregate &aggregate) { aggregate.setBlurKernel(orvImaRedEyeBlurKernel()); }

// Separate from makeDefects because it passes a finish step. That step runs after settings and
// region are applied and before the aggregate joins the list, so a throw from it becomes a 202 and
// the caller's list stays unchanged.
OrvErrorPtr makeRedEyes(const DroskSmartPtr<OrvOperand> &operand, std::vector<DroskSmartPtr<ImaTransform>> &made) {
  return orvCreateDefectAggregates<OrvRedEyeOperand, RedEyeAggregate>(operand, made, "Can't cast redeye operand pointer",
                                                                       "RedEyeAggregate", smoothRedEyeBorders);
}

// The class names serve the 202 message only; the error for a record without settings takes its
// word from the operand's KindType.
constexpr char kNotBlemish[] = "Can't cast blemish operand pointer";
constexpr char kBlemish[] = "BlemishAggregate";
constexpr char kNotDate[] = "Can't cast date operand pointer";
constexpr char kDate[] = "DateAggregate";
constexpr char kNotDust[] = "Can't cast dust operand pointer";
constexpr char kDust[] = "DustAggregate";
constexpr char kNotScratch[] = "Can't cast scratch operand pointer";
constexpr char kScratch[] = "ScratchAggregate";
// These last four names have no refusal text beside them: their entries pass a null NotMine, so an
// operand of another class gets as far as the aggregate's constructor.
constexpr char kDeRender[] = "OrvImaDeRenderAggregate";
constexpr char kProfile[] = "OrvImaProfileAggregate";
constexpr char kReRender[] = "OrvImaReRenderAggregate";
constexpr char kArea[] = "OrvImaAreaAggregate";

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
    orvImaDefect(824, makeDefects<OrvBlemishOperand, BlemishAggregate, kNotBlemish, kBlemish>),
    orvImaDefect(825, makeDefects<OrvDateOperand, DateAggregate, kNotDate, kDate>),
    orvImaDefect(826, makeDefects<OrvDustOperand, DustAggregate, kNotDust, kDust>),
    orvImaDefect(827, makeRedEyes),
    orvImaDefect(828, makeDefects<OrvScratchOperand, ScratchAggregate, kNotScratch, kScratch>),
    orvImaSingle(829, makeAggregate<OrvAreaOperand, OrvImaAreaAggregate, nullptr, kArea>),
    orvImaSingle(830, makeAggregate<OrvBlackPrintingOperand, OrvImaBlackPrintingAggregate, kNotBlackPrinting, kBlackPrinting>),
    orvImaSingle(831, makeAggregate<OrvGainOffsetOperand, OrvImaGainOffsetAggregate, kNotGainOffset, kGainOffset>),
    orvImaSingle(832, makeAggregate<OrvNeutralGammaAdjustOperand, OrvImaNeutralGammaAdjustAggregate, kNotNeutralGamma,
                                  kNeutralGamma>),
    orvImaSingle(833,
                 makeAggregate<OrvNoiseFilteringOperand, OrvImaNoiseFilteringAggregate, kNotNoiseFiltering, kNoiseFiltering>),
    orvImaSingle(3001, OrvShastaOperand::createAggregate),
};

}  // namespace orv_ima_dispatch_table

// The count comes from the array, so a new entry needs no second change. The header's extern
// declaration must be included here, as a namespace-scope const would otherwise be local to this
// source. Looking up 805 gives a pass entry, while 823 has no entry and gives null after the whole
// table is scanned.
const OrvImaDispatchTable orvImaDispatchTable = {
    orv_ima_dispatch_table::kEntries,
    sizeof(orv_ima_dispatch_table::kEntries) / sizeof(orv_ima_dispatch_table::kEntries[0])};
