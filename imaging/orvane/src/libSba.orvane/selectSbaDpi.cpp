/*
 * Holds the process's one scene-balance mapping and hands its selector and lock, as a pair, to the
 * shared selection routine.
 */
#include "selectSbaDpi.h"

#include "DroskProcessWide.h"
#include "OrvInitializeMapping.h"

namespace select_sba_dpi {

DroskProcessWide<OrvSbaMapping> mapping;

}  // namespace select_sba_dpi

OrvSbaMapping &orvSbaMapping() { return select_sba_dpi::mapping.get(); }

OrvErrorPtr selectSbaDpi(OrvSceneContextPtr context, OrvSbaDPI &dpi) {
  OrvSbaMapping &sba = orvSbaMapping();
  return OrvInitializeMapping<OrvSbaDPI>::selectDpi(context, sba.mappingKeySelector, sba.mappingLock, dpi);
}
