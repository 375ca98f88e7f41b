#include "OrvImaBlackPrintingAggregate.h"

#include <cstdint>
#include <new>

#include "ImaEBPBlackPrintOperation.h"
#include "setAttributeValue.h"

namespace orv_ima_black_printing_aggregate {

const char *const kOrvImaBlackPrintingAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaBlackPrintingAggregate";
const char *const kFunction = "OrvImaBlackPrintingAggregate::OrvImaBlackPrintingAggregate";

}  // namespace orv_ima_black_printing_aggregate

OrvImaBlackPrintingAggregate::OrvImaBlackPrintingAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("blackPrinting") {
  using orv_ima_black_printing_aggregate::kFunction;
  using orv_ima_black_printing_aggregate::kOrvImaBlackPrintingAggregateFile;
  buildAndSetMember(
      source, kFunction, kOrvImaBlackPrintingAggregateFile, "Failed in 'new ImaBlackPrintingOperation'.",
      [](const OrvBlackPrintingOperand &) {
        return new (std::nothrow) ImaEBPBlackPrintOperation(DroskSmartPtr<ImaTransform>(), 0.5, 0.3, 0.25, 0.1, 50, 400,
                                                            20, 160, 0.4, 0.6, ImaPadOp::EXTEND, 0.0);
      },
      [](OrvBlackPrintingOperand &black, ImaOperation &member) {
        setAttributeValue<double>(&member, "lumaThresholdRomm12", black.params.m_lumaThreshold);
        setAttributeValue<double>(&member, "chromaThresholdRomm12", black.params.m_chromaThreshold);
        setAttributeValue<std::int32_t>(&member, "lumaThresholdMaxRomm12", black.params.m_lumaThresholdMax);
        setAttributeValue<std::int32_t>(&member, "chromaThresholdMaxRomm12", black.params.m_chromaThresholdMax);
        setAttributeValue<double>(&member, "ratioRomm12", black.params.m_ratio);
      });
}

DroskSmartPtr<ImaTransform> OrvImaBlackPrintingAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaBlackPrintingAggregate(*this));
}
