// The few facts about a frame that several capabilities and paths read from
// its scene context, with one set of keys, sizes, fallbacks and defaults so
// that every caller gets the same answer. A stored value of another size
// than its key's is a failed look-up; an absent key is not.
#pragma once

#include <cstdint>
#include <string>

#include "OrvSceneContext.h"

namespace OrvCoreMisc {

// "filmIso", or the product-code table's speed of "productCode" and
// "genCode"; 0 for no known speed. Despite the name, a number.
OrvErrorPtr getFilmIsoString(OrvSceneContextPtr context, std::int32_t &iso);
// "nraResolutionPixPerLine" when above 0, else -1.
OrvErrorPtr getImageResolutionPixPerLine(OrvSceneContextPtr context, std::int32_t &pixelsPerLine);
// "nraCompressionRatio" when above 0, else -1.
OrvErrorPtr getCompressionRatio(OrvSceneContextPtr context, float &ratio);
// The capture's exposure index, the camera's ISO rating, or the film speed
// (100 when none is known).
OrvErrorPtr getDoraIso(OrvSceneContextPtr context, float &iso);
// The 1100-byte "aid" record into the caller's buffer: 1 copied, 0 absent,
// -1 failed.
int getIxInformation(OrvSceneContextPtr context, void *buffer);

// The scanner's model name: the word of a non-zero "scannerCode" (codes 1
// to 7; any other code "default"), else the "scannerName" text (at most 64
// bytes), else "default". Table files of a frame are keyed by it.
std::string getScannerName(OrvSceneContextPtr context);
// The key word of the scanner: the word of "scannerCode" whenever it is
// stored (code 0 included, which gives "default"), else the "scannerName"
// text up to its first NUL, else "default". A failed look-up of the code
// gives "default".
std::string getScannerString(OrvSceneContextPtr context);
// The scanner models' words (1 "PXV4021" to 7 "UNNAMED2"); "default" for
// any other code.
std::string scannerWord(std::int32_t code);

inline constexpr std::uint32_t kIxInformationSize = 1100;

// The words of the source types (1 "NEGATIVE_35" to 12 "CHROME_110") and
// of the metrics (1 "PDEN12", 2 "ORV_RIM12", 3 "ORV_ROM12"); "default" for
// any other value.
std::string sourceTypeWord(std::int32_t code);
std::string metricWord(std::int32_t code);
// The word of the context's "sourceType" or "metric" (4 bytes, exact);
// "default" when absent or not readable. Parameter files of a frame are
// keyed by them.
std::string getSourceTypeString(OrvSceneContextPtr context);
std::string getMetricString(OrvSceneContextPtr context);

// y0 below x0, y1 from x1 on (and for an x that compares with nothing), the
// straight line between, as (x (y1 - y0) + x1 y0 - x0 y1) / (x1 - x0).
double ramp(double x, double x0, double x1, double y0, double y1);
// yOut below x0, up to yIn at x1, yIn until x2, down to yOut at x3, yOut
// from x3 on; the slopes in ramp's form.
double trapezoid(double x, double x0, double x1, double x2, double x3, double yOut, double yIn);

}  // namespace OrvCoreMisc
