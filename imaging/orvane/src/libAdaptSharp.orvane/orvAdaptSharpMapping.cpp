/*
 * Hands callers a reference to one shared mapping, whose lock they take themselves.
 */
#include "orvAdaptSharpMapping.h"

#include "DroskProcessWide.h"

namespace orv_adapt_sharp_mapping {

DroskProcessWide<OrvAdaptSharpMapping> mapping;

}  // namespace orv_adapt_sharp_mapping

OrvAdaptSharpMapping &orvAdaptSharpMapping() { return orv_adapt_sharp_mapping::mapping.get(); }
