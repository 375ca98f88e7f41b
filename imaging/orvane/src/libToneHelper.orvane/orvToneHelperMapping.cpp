/*
 * Holds the process-wide mapping object and gives every caller a reference to it.
 */
#include "orvToneHelperMapping.h"

#include "DroskProcessWide.h"

namespace orv_tone_helper_mapping {

DroskProcessWide<OrvToneHelperMapping> mapping;

}  // namespace orv_tone_helper_mapping

OrvToneHelperMapping &orvToneHelperMapping() { return orv_tone_helper_mapping::mapping.get(); }
