/*
 * Keeps one process-wide holder, whose get() supplies the same mapping to every caller.
 */
#include "orvShastaMapping.h"

#include "DroskProcessWide.h"

namespace orv_shasta_mapping {

DroskProcessWide<OrvShastaMapping> mapping;

}  // namespace orv_shasta_mapping

OrvShastaMapping &orvShastaMapping() { return orv_shasta_mapping::mapping.get(); }
