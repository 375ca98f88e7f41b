/*
 * Holds the single mapping that all callers in the process share through the accessor.
 */
#include "orvAneMapping.h"

#include "DroskProcessWide.h"

namespace orv_ane_mapping {

DroskProcessWide<OrvAneMapping> mapping;

}  // namespace orv_ane_mapping

OrvAneMapping &orvAneMapping() { return orv_ane_mapping::mapping.get(); }
