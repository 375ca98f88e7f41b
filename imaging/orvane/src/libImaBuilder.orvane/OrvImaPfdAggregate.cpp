#include "OrvImaPfdAggregate.h"

#include <algorithm>
#include <new>

#include "ImaPfdOperationT.h"
#include "orvAliasSoleMember.h"
#include "orvCreateAggregate.h"
#include "orvToneTableLut.h"

namespace orv_ima_pfd_aggregate {

const char *const kOrvImaPfdAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaPfd";
const char *const kFunction = "OrvImaPfdAggregate::OrvImaPfdAggregate";

// The operand's pyramid settings; the pedestal sigma is the filter's own
// (0.9), whatever the operand carries.
PfdParams operationParams(const PfdParams &given) {
  PfdParams params;
  params.nLevels = given.nLevels;
  params.minPyramidDimension = given.minPyramidDimension;
  const std::size_t levels = static_cast<std::size_t>(std::max(given.nLevels, 0));
  params.gradientThresholdVec.assign(
      given.gradientThresholdVec.begin(),
      given.gradientThresholdVec.begin() +
          static_cast<std::ptrdiff_t>(std::min(levels, given.gradientThresholdVec.size())));
  params.residualThresholdFactor = given.residualThresholdFactor;
  params.nBaseFilterPasses = given.nBaseFilterPasses;
  params.controlSignalThreshold = given.controlSignalThreshold;
  params.controlSignalGain = given.controlSignalGain;
  return params;
}

}  // namespace orv_ima_pfd_aggregate

OrvErrorPtr OrvPfdOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand,
                                           DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvPfdOperand, OrvImaPfdAggregate>(operand, aggregate, "OrvPfdOperand::createAggregate",
                                                               "Operand is not Pfd type.", "OrvImaPfdAggregate",
                                                               orv_ima_pfd_aggregate::kOrvImaPfdAggregateFile);
}

OrvImaPfdAggregate::OrvImaPfdAggregate(const DroskSmartPtr<OrvOperand> &source) {
  using orv_ima_pfd_aggregate::kFunction;
  using orv_ima_pfd_aggregate::kOrvImaPfdAggregateFile;
  const auto fail = [this](std::uint32_t code, const char *message, std::int32_t line) {
    setStatus(*OrvError::create(code, kFunction, message, kOrvImaPfdAggregateFile, line));
  };
  try {
    auto *pfd = dynamic_cast<OrvPfdOperand *>(source.get());
    if (pfd == nullptr) {
      fail(105, "OrvOperandPtr is wrong type.", __LINE__);
      return;
    }
    operand = source;
    const PfdParams params = orv_ima_pfd_aggregate::operationParams(pfd->params);
    ConstDroskSmartPtr<Tsc1DLut> table;
    try {
      table = orvToneTableLut(pfd->table);
    } catch (const std::bad_alloc &) {
      {
      fail(202, "Failed in 'new Tsc1DLutT'.", __LINE__);
      return;
    }
    }
    try {
      operation = DroskSmartPtr<ImaOperation>(new ImaPfdOperationT<short>(DroskSmartPtr<ImaTransform>(), table, &params));
    } catch (const std::bad_alloc &) {
      {
      fail(202, "Failed in 'new ImaPfdOperationT'.", __LINE__);
      return;
    }
    }
    orvAliasSoleMember(*this, operation, "pfd");
  } catch (...) {
    operation.release();
    fail(1, "Caught exception.", __LINE__);
  }
}

OrvImaPfdAggregate::OrvImaPfdAggregate(const OrvImaPfdAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other), operand(other.operand) {
  operation = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform("pfd").get()));
}

OrvImaPfdAggregate::~OrvImaPfdAggregate() { operation.release(); }

DroskSmartPtr<ImaTransform> OrvImaPfdAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaPfdAggregate(*this));
}
