/*
 * Holds the one selector and lock that initialising and choosing a file share.
 */
#include "orvColorAdjustMapping.h"

#include "DroskProcessWide.h"

namespace orv_color_adjust_mapping {

DroskProcessWide<OrvColorAdjustMapping> mapping;

}  // namespace orv_color_adjust_mapping

OrvColorAdjustMapping &orvColorAdjustMapping() { return orv_color_adjust_mapping::mapping.get(); }
