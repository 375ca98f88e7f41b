/*
 * Makes a gain and offset operation in two stages: it is constructed with fixed values, then the
 * operand's settings are written over some of them by attribute name. The base class runs both
 * stages inside one try block, before the member is labelled and added to the graph, so a failure
 * in either leaves an empty aggregate with a status.
 */
#include "OrvImaGainOffsetAggregate.h"

#include <new>

#include "ImaEBPGainAndOffsetOperation.h"
#include "setAttributeValue.h"

namespace orv_ima_gain_offset_aggregate {

const char *const kOrvImaGainOffsetAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaGainOffsetAggregate";
const char *const kFunction = "OrvImaGainOffsetAggregate::OrvImaGainOffsetAggregate";

}  // namespace orv_ima_gain_offset_aggregate

OrvImaGainOffsetAggregate::OrvImaGainOffsetAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("gainOffset") {
  using orv_ima_gain_offset_aggregate::kFunction;
  using orv_ima_gain_offset_aggregate::kOrvImaGainOffsetAggregateFile;
  buildAndSetMember(
      source, kFunction, kOrvImaGainOffsetAggregateFile, "Failed in 'new ImaGainOffsetOperation'.",
      [](const OrvGainOffsetOperand &) {
        // Null, and so error 202, comes only from failing to get memory for the object itself; an
        // exception out of its constructor ends as error 1.
        return new (std::nothrow) ImaEBPGainAndOffsetOperation(DroskSmartPtr<ImaTransform>(), 0.1, 0.08, 0.15, 0.1,
                                                               0.06, 5, 80, 250, 4000, 0, 1, 0, true);
      },
      [](OrvGainOffsetOperand &gain, ImaOperation &member) {
        // The attribute names must match the operation's own: a missing one throws, and the
        // half-set member is released.
        setAttributeValue<double>(&member, "blackOffsetPercentRomm12", gain.params.m_blackOffsetPercent);
        setAttributeValue<double>(&member, "whiteOffsetPercentRomm12", gain.params.m_whiteOffsetPercent);
        setAttributeValue<double>(&member, "shadowAndHighlightPercent", gain.params.m_shadowAndHighlightPercent);
        setAttributeValue<short>(&member, "shadowThresholdRomm12", gain.params.m_shadowThreshold);
        setAttributeValue<short>(&member, "highlightThresholdRomm12", gain.params.m_highlightThreshold);
        // The mask keeps the low byte, so a method of 258 is stored as 2 and 256 as 0.
        setAttributeValue<unsigned char>(&member, "blackOffsetMethod",
                                         static_cast<unsigned char>(gain.params.m_blackOffsetMethod & 0xFF));
        setAttributeValue<unsigned char>(&member, "whiteOffsetMethod",
                                         static_cast<unsigned char>(gain.params.m_whiteOffsetMethod & 0xFF));
        setAttributeValue<unsigned char>(&member, "shadowAndHighlightMethod",
                                         static_cast<unsigned char>(gain.params.m_shadowHighlightMethod & 0xFF));
        // Any nonzero value turns the filter on, not just 1.
        setAttributeValue<bool>(&member, "applyFilter", gain.params.m_bApplyFilter != 0);
      });
}

DroskSmartPtr<ImaTransform> OrvImaGainOffsetAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaGainOffsetAggregate(*this));
}
