// Where the Shasta settings meet the pedestal filter's: the "pfd." lines of
// a Shasta parameter file and the printout of the embedded record. The
// pedestal filter's own reader and printer take these over once they are
// part of the library; until then the Shasta module reads and prints the
// eight carried fields itself, in the filter's file form.
#pragma once

#include <ostream>

#include "DroskErrorRef.h"
#include "PfdParams.h"

// One "name = value" line of a pedestal-filter key (the name lower-cased,
// without "pfd."); an unknown name is passed over. `taken` is 1 when
// stored, 0 when passed over, -1 with the error.
DroskErrorRef shastaScanPfdLine(PfdParams &params, const char *name, const char *value, int &taken);

// "PfdParams:" and one indented line per carried field; the threshold list
// as its count and then its entries.
std::ostream &shastaPrintPfd(std::ostream &stream, const PfdParams &params);

#include "DebugHandler.h"
#include "IemTImage.h"

// Splits the luminance into the pedestal and the texture (luminance minus
// pedestal) with a copy of the settings validated for the image's smaller
// side. The pedestal filter's engine does the work once it is part of the
// library; until then this throws IemError "Unspecified error" with "The
// pedestal filter is not part of this build.".
void shastaSplitPedestal(const PfdParams &params, DebugHandler *debugHandler, const IemTPlane<short> &luminance,
                         IemTPlane<short> &pedestal, IemTPlane<short> &texture);
