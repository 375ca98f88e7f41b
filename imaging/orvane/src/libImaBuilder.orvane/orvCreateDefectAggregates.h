// The render builder's step for a defect operand: one aggregate per defect
// record, in list order, each given its record's settings and its
// rectangle, and `finish`ed when a kind needs more (the red-eye
// smoothing). The rectangle is stored as four corners b0..b3; the region
// starts at (b0, b3) and spans |b2 - b0| by |b1 - b3|. Failures, in the
// builder's name: 102 `notMine` for an operand of another class, 102 for a
// record without settings of the kind, the settings' own error when they
// cannot give their record, 202 "Failed in 'new <aggregateName>'." for
// anything thrown while an aggregate is made or configured. Nothing is
// handed out on failure.
#pragma once

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "OrvDefectSettings.h"
#include "OrvError.h"
#include "OrvOperand.h"
#include "orvCreateAggregate.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

template <class Operand, class Aggregate>
OrvErrorPtr orvCreateDefectAggregates(const DroskSmartPtr<OrvOperand> &operand,
                                      std::vector<DroskSmartPtr<ImaTransform>> &aggregates, const char *notMine,
                                      const char *aggregateName, void (*finish)(Aggregate &) = nullptr) {
  auto *typed = dynamic_cast<Operand *>(operand.get());
  if (typed == nullptr) return OrvError::create(102, kOrvImaBuilderFunction, notMine, kOrvImaBuilderFile, __LINE__);
  std::vector<DroskSmartPtr<ImaTransform>> made;
  std::int32_t id = 0;
  double corners[4] = {};
  OrvObjectPtr settings;
  for (bool more = typed->firstRegion(id, corners, settings); more; more = typed->nextRegion(id, corners, settings)) {
    // A record always carries its settings; one that does not is refused
    // rather than repaired with settings nobody chose.
    auto *holder = dynamic_cast<OrvDefectSettings *>(settings.get());
    if (holder == nullptr)
      return OrvError::createFromString(102, kOrvImaBuilderFunction,
                                        "Defect record " + std::to_string(id) + " has no " + Operand::KindType::word +
                                            " settings",
                                        kOrvImaBuilderFile, __LINE__);
    typename Operand::Record record;
    if (OrvErrorPtr error = holder->getSettings(&record); error != orvNoError)
      return orvPropagateError(error, kOrvImaBuilderFunction, kOrvImaBuilderFile, __LINE__);
    try {
      DroskSmartPtr<Aggregate> aggregate(new Aggregate(operand));
      aggregate->applySettings(record);
      aggregate->addRegion(corners[0], corners[3], std::fabs(corners[2] - corners[0]),
                           std::fabs(corners[1] - corners[3]));
      if (finish != nullptr) finish(*aggregate);
      made.push_back(DroskSmartPtr<ImaTransform>(aggregate.get()));
    } catch (...) {
      return OrvError::createFromString(202, kOrvImaBuilderFunction, std::string("Failed in 'new ") + aggregateName + "'.",
                                        kOrvImaBuilderFile, __LINE__);
    }
  }
  aggregates.swap(made);
  return orvNoError;
}
