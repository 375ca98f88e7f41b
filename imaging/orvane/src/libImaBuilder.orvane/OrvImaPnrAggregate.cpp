#include "OrvImaPnrAggregate.h"

#include <new>

#include "ImaPnrOperation.h"
#include "orvBandTableLut.h"
#include "orvCreateAggregate.h"

namespace orv_ima_pnr_aggregate {

const char *const kOrvImaPnrAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaPnrAggregate";
const char *const kFunction = "OrvImaPnrAggregate::OrvImaPnrAggregate";
const OrvImaOperandRefusal kNotPnr{102, "OrvImaPnrAggregate", "Can't get Pnr operand pointer"};

}  // namespace orv_ima_pnr_aggregate

OrvErrorPtr OrvPnrOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvPnrOperand, OrvImaPnrAggregate>(operand, aggregate, kOrvImaBuilderFunction, nullptr, "OrvImaPnrAggregate",
                                                   kOrvImaBuilderFile);
}

OrvImaPnrAggregate::OrvImaPnrAggregate(const DroskSmartPtr<OrvOperand> &source) : OrvImaOperandAggregate("pnr") {
  using orv_ima_pnr_aggregate::kFunction;
  using orv_ima_pnr_aggregate::kOrvImaPnrAggregateFile;
  buildMember(
      source, kFunction, kOrvImaPnrAggregateFile, "Failed in 'new ImaPnrOperation'.",
      [](OrvPnrOperand &pnr) {
        ImaPnrSettings settings;
        settings.scaleFactor = pnr.scaleFactor;
        settings.windowSize = pnr.windowSize;
        settings.pyrLevels = pnr.numPyrLevels;
        settings.NFactor = pnr.pyrNoiseFactor;
        settings.skipLevels = pnr.numSkipLevels;
        settings.mode = pnr.mode;
        settings.LumFac = pnr.lumFactor;
        settings.ChrFac = pnr.chrFactor;
        settings.nodes3D = pnr.nodes3DLut;
        settings.scrubbingScaleFactor = pnr.scrubScaleFactor;
        settings.profileString = pnr.profilePath;
        settings.fugcLut = orvBandTableLut(pnr.fugcRows, pnr.fugcCols, pnr.fugcData);
        // The second input "noiseTablePtr" stays unconnected: the table
        // travels in the attribute of that name.
        return new (std::nothrow) ImaPnrOperation(
            DroskSmartPtr<ImaTransform>(), orvBandTableLut(pnr.noiseRows, pnr.noiseCols, pnr.noiseData), settings);
      },
      orv_ima_pnr_aggregate::kNotPnr, false);
}

DroskSmartPtr<ImaTransform> OrvImaPnrAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaPnrAggregate(*this));
}
