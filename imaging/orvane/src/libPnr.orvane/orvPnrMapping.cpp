/*
 * Holds the process-wide mapping; the accessor itself takes no lock.
 */
#include "orvPnrMapping.h"

#include "DroskProcessWide.h"

namespace orv_pnr_mapping {

DroskProcessWide<OrvPnrMapping> mapping;

}  // namespace orv_pnr_mapping

OrvPnrMapping &orvPnrMapping() { return orv_pnr_mapping::mapping.get(); }
