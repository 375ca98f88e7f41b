/*
 * The accessor returns a shared reference without locking; callers take mappingLock around the
 * selector.
 */
#include "orvContrastAdjustMapping.h"

#include "DroskProcessWide.h"

namespace orv_contrast_adjust_mapping {

DroskProcessWide<OrvContrastAdjustMapping> mapping;

}  // namespace orv_contrast_adjust_mapping

OrvContrastAdjustMapping &orvContrastAdjustMapping() { return orv_contrast_adjust_mapping::mapping.get(); }
