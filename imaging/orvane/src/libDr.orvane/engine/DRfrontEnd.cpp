#include "DRcontext.h"
#include "DRdateFrontEnd.h"
#include "DRredEyeFrontEnd.h"

#include "DRblemishFrontEnd.h"
#include "DRdustFrontEnd.h"
#include "DRscratchFrontEnd.h"

// The operation table of each defect type, in type order: dust, red eye,
// scratch, blemish, date. Each front end's own file defines its table
// (DRdustCallbacks, DRredEyeCallbacks, ...) and its entry replaces the null
// here; until then the type is unknown to DRselectCallbacks.
const DRcallbacks* DRfrontEnd(int32_t defectType) {
  static const DRcallbacks* const kTables[kDRdefectTypes] = {&DRdustCallbacks, &DRredEyeCallbacks, &DRscratchCallbacks,
                                                                     &DRblemishCallbacks, &DRdateCallbacks};
  if (defectType < 0 || defectType >= kDRdefectTypes) return nullptr;
  return kTables[defectType];
}
