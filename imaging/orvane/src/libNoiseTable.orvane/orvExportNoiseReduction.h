// How the noise reductions export: a new pack under their name replaces
// the caller's; it stays empty unless the analysis chose to reduce, and
// then holds one operand made from the analysis's noise table (the operand
// copies the values, so the pack outlives the table).
#pragma once

#include <new>

#include "OrvCapabilityParameterPack.h"
#include "OrvNoiseTable.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

struct OrvNoiseExportSite {
  const char *packName;
  // "<Class>::export" and the source path.
  const char *function;
  const char *file;
  // Code 101 when the table is gone (a reset since the analysis).
  const char *noTable;
  // Code 202 when the operand cannot be made.
  const char *operandFailure;
};

// `make` (table) answers a new operand or null.
template <class Make>
OrvErrorPtr orvExportNoiseReduction(const OrvNoiseExportSite &site, bool perform, const OrvNoiseTablePtr &table,
                                    OrvCapabilityParameterPackPtr &pack, Make &&make) {
  pack = OrvCapabilityParameterPackPtr(new (std::nothrow) OrvCapabilityParameterPack(site.packName));
  if (!pack)
    return OrvError::create(202, site.function, "Failed in 'new OrvCapabilityParameterPack'.", site.file, __LINE__);
  if (OrvErrorPtr status = pack->getError(); status != orvNoError) return status;
  if (!perform) return orvNoError;
  if (!table) return OrvError::create(101, site.function, site.noTable, site.file, __LINE__);
  OrvOperandPtr operand(make(*table));
  if (!operand) return OrvError::create(202, site.function, site.operandFailure, site.file, __LINE__);
  if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
  return orvPropagateError(pack->addOperand(operand), site.function, site.file, __LINE__);
}
