/*
 * Holds the process-wide AREA installation and hands out a reference to it.
 */
#include "orvAreaInstalled.h"

#include "DroskProcessWide.h"

namespace orv_area_installed {

DroskProcessWide<OrvAreaInstalled> installed;

}  // namespace orv_area_installed

OrvAreaInstalled &orvAreaInstalled() { return orv_area_installed::installed.get(); }
