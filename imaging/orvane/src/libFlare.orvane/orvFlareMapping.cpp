/*
 * Keeps the mapping that initialize fills and analyze reads.
 */
#include "orvFlareMapping.h"

#include "DroskProcessWide.h"

namespace orv_flare_mapping {

DroskProcessWide<OrvFlareMapping> mapping;

}  // namespace orv_flare_mapping

OrvFlareMapping &orvFlareMapping() { return orv_flare_mapping::mapping.get(); }
