/*
 * Checks the caller's two records by value alone, answering with the same bad-record status
 * whichever word fails.
 */
#include "ombrel_records.h"

namespace ombrel {

int32_t check_static_record(const OmbrelInfoStaticTag &info) {
  const bool valid = info.size > 0 && info.fixedWord1 == 2 && info.fixedWord2 == 1 &&
                     (info.bitDepth == 12 || info.bitDepth == 14) && info.fixedWord4 == 2 &&
                     info.reserved5 == 0 && info.reserved6 == 0 && info.reserved7 == 0;
  return valid ? kStatusOk : kStatusBadRecord;
}

int32_t check_dynamic_record(const OmbrelInfoDynamicTag &info) {
  const bool frame_valid = info.size > 0 && info.planes != 0 && info.width > 0 &&
                           info.height > 0 && (info.switchWord == 0 || info.switchWord == 1) &&
                           info.reserved == 0;
  if (!frame_valid) return kStatusBadRecord;
  // A zero flag ends the check here, so the four region words may then hold anything.
  if (info.regionFlag == 0) return kStatusOk;
  // Edges are inclusive: a width of 256 allows a right edge up to 255. The strict comparisons also
  // refuse a region one column or one row wide.
  const bool region_valid = info.regionLeft >= 0 && info.regionTop >= 0 &&
                            info.regionRight > info.regionLeft && info.regionRight < info.width &&
                            info.regionBottom > info.regionTop && info.regionBottom < info.height;
  return region_valid ? kStatusOk : kStatusBadRecord;
}

}  // namespace ombrel
