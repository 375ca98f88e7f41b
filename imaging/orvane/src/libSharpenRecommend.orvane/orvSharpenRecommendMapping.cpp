/*
 * Keeps the one mapping behind a function, so that callers share both the selector and its lock.
 */
#include "orvSharpenRecommendMapping.h"

#include "DroskProcessWide.h"

namespace orv_sharpen_recommend_mapping {

DroskProcessWide<OrvSharpenRecommendMapping> mapping;

}  // namespace orv_sharpen_recommend_mapping

OrvSharpenRecommendMapping &orvSharpenRecommendMapping() { return orv_sharpen_recommend_mapping::mapping.get(); }
