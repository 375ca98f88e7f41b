/*
 * Hands out one process-wide mapping: every caller gets the same object, and so the same lock.
 */
#include "orvLightingAdjustMapping.h"

#include "DroskProcessWide.h"

namespace orv_lighting_adjust_mapping {

DroskProcessWide<OrvLightingAdjustMapping> mapping;

}  // namespace orv_lighting_adjust_mapping

OrvLightingAdjustMapping &orvLightingAdjustMapping() { return orv_lighting_adjust_mapping::mapping.get(); }
