/*
 * Gives every caller the same mapping, hence one selector under one lock.
 */
#include "orvDSbaMapping.h"

#include "DroskProcessWide.h"

namespace orv_dsba_mapping {

DroskProcessWide<OrvDSbaMapping> mapping;

}  // namespace orv_dsba_mapping

OrvDSbaMapping &orvDSbaMapping() { return orv_dsba_mapping::mapping.get(); }
