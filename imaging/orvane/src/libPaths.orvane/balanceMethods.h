// The colour-negative scene-balance group: its capabilities declared and
// exported, and the scene's film base density kept while the scanner
// table's balance changes it. None keeps state or catches exceptions.
#pragma once

#include "DroskSmartPtr.h"
#include "OrvError.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "cnMethods.h"

// "color" (off), the film table, flesh and pan detection as the switches
// ask (on), "sba" with the order's "fos" (on), and with the scanner table
// "scpLut" and the balance after it (on), the film base density saved.
void declareBalance(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnBalance *balance);

// The film table, the scanner table (a scanner table not to be exported
// clears useScpLut), and the first export-enabled of "color", "flesh",
// "afterSCPLutSba" and "sba".
void BalanceMethods_export(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnBalance *balance,
                           DroskSmartPtr<OrvParameterPack> *pack);

// "dmin" copied to "_Original_OrderDmin_" (nothing without a "dmin").
void saveOriginalDmin(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
// "dmin" put back from "_Original_OrderDmin_" (nothing without a copy).
void restoreOriginalDmin(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
