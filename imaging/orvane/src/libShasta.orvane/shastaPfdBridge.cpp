/*
 * Runs the pedestal filter on one luminance plane; validation comes first, because the filter is
 * built from the fitted settings and not from the caller's.
 */
#include "shastaPfdBridge.h"

#include <algorithm>

#include "Pfd.h"

void shastaSplitPedestal(const PfdParams &params, DebugHandler *debugHandler, const IemTPlane<short> &luminance,
                         IemTPlane<short> &pedestal, IemTPlane<short> &texture) {
  PfdParams fitted = params;
  fitted.validate(std::min(luminance.getCols(), luminance.getRows()));
  Pfd filter(fitted, debugHandler);
  filter.generatePedestal(luminance, pedestal, texture);
}
