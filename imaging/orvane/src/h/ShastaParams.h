// The settings of the Shasta tone-scale generator with their defaults. One
// table lists every field once (kind, type, name, operand tag, default);
// the record, its tag form, its printout, the parameter-file keys (the
// names lower-cased), the cache's byte image and the pixel operation's
// attribute names all come from it, so the five can never disagree. The
// pedestal filter's settings follow at tags 170 to 177.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvFieldVisitor.h"
#include "PfdParams.h"

// X(kind, type, name, tag, default); kind names the visitor's operation.
#define SHASTA_PARAMS_FIELDS(X)                                \
  X(text, std::string, key, 98, "")                            \
  X(text, std::string, version, 99, "")                        \
  X(i32, std::int32_t, metricGray, 101, 1550)                  \
  X(i32, std::int32_t, black, 102, 600)                        \
  X(i32, std::int32_t, white, 103, 2358)                       \
  X(f64, double, codeValuesPerButton, 104, 82.0)               \
  X(i32, std::int32_t, minValue, 105, 0)                       \
  X(i32, std::int32_t, maxValue, 106, 4095)                    \
  X(i32, std::int32_t, analysisImageDim, 107, 24)              \
  X(f64, double, rowPortion, 108, 0.75)                        \
  X(f64, double, colPortion, 109, 0.75)                        \
  X(f64, double, extShadowPercent, 110, 0.1)                   \
  X(f64, double, shadowPercent, 111, 1.0)                      \
  X(f64, double, highlightPercent, 112, 99.0)                  \
  X(f64, double, extHighlightPercent, 113, 99.9)               \
  X(f64, double, highlightDiffMult, 114, 3.0)                  \
  X(f64, double, highlightDiffLimit, 115, 4.0)                 \
  X(f64, double, blackButtons, 116, 15.598)                    \
  X(f64, double, extShadowButtons, 117, 15.6)                  \
  X(f64, double, shadowButtons, 118, 8.0)                      \
  X(f64, double, highlightButtons, 119, 3.47)                  \
  X(f64, double, extHighlightButtons, 120, 8.15)               \
  X(f64, double, blackAggr, 121, 1.0)                          \
  X(f64, double, extShadowAggr, 122, 1.0)                      \
  X(f64, double, shadowAggr, 123, 1.0)                         \
  X(f64, double, highlightAggr, 124, 1.0)                      \
  X(f64, double, extHighlightAggr, 125, 1.0)                   \
  X(f64, double, shadowExpScale, 126, 0.5)                     \
  X(f64, double, highlightExpScale, 127, 0.5)                  \
  X(f64, double, shadowMaxExpSlope, 128, 0)                    \
  X(f64, double, highlightMaxExpSlope, 129, 0)                 \
  X(f64, double, shadowCompBlend, 130, 0.5)                    \
  X(f64, double, highlightCompBlend, 131, 0.5)                 \
  X(f64, double, shadowExpBlend, 132, 0.5)                     \
  X(f64, double, highlightExpBlend, 133, 0.5)                  \
  X(f64, double, shadowTransitionRatio, 134, 0.5)              \
  X(f64, double, highlightTransitionRatio, 135, 0.5)           \
  X(f64, double, shadowExpSatFactor, 136, 0.5)                 \
  X(f64, double, shadowCompSatFactor, 137, 0.5)                \
  X(f64, double, highlightExpSatFactor, 138, 0.65)             \
  X(f64, double, highlightCompSatFactor, 139, 0)               \
  X(f64, double, satSmoothingWidth, 140, 1.3)                  \
  X(f64, double, shadowDesatDim, 141, 0)                       \
  X(f64, double, shadowMinDesat, 142, 1.0)                     \
  X(f64, double, shadowDesatLumAdj, 143, 1.0)                  \
  X(f64, double, shadowDesatBlend, 144, 0.5)                   \
  X(f64, double, shadowExpTxtFactor, 145, 1.0)                 \
  X(f64, double, shadowCompTxtFactor, 146, 0)                  \
  X(f64, double, highlightExpTxtFactor, 147, 0.25)             \
  X(f64, double, highlightCompTxtFactor, 148, 0)               \
  X(f64, double, txtSmoothingWidth, 149, 1.0)                  \
  X(f64, double, txtAmpLimit, 150, 2.0)                        \
  X(i32, std::int32_t, filterPolicy, 151, 1)                   \
  X(f64, double, blackNoiseSigmaMult, 152, 2.0)                \
  X(f64, double, blackNoiseSuppStops, 153, 2.0)                \
  X(f64, double, blackNoiseStdDev, 154, 1.0)                   \
  X(f64, double, minBlackOffset, 155, 1.0)                     \
  X(f64, double, maxWhiteOffset, 156, 5.0)                     \
  X(f64, double, maxExpDelta, 157, 4.0)                        \
  X(f64, double, maxCompDelta, 158, 4.0)                       \
  X(boolean, bool, bUseWhitePtCompression, 159, true)          \
  X(f64, double, whiteSatLowerLimit, 160, 1.0)                 \
  X(f64, double, whiteSatUpperLimit, 161, 2.0)                 \
  X(f64, double, blackPointRatio, 162, 1.0)                    \
  X(f64, double, shadowDeltaGain, 163, 1.0)                    \
  X(f64, double, highlightDeltaGain, 164, 1.0)

struct ShastaParams {
  void fields(OrvFieldVisitor &visitor) {
#define SHASTA_VISIT(kind, type, name, tag, value) visitor.kind(tag, name);
    SHASTA_PARAMS_FIELDS(SHASTA_VISIT)
#undef SHASTA_VISIT
    pfd.fields(visitor, 170);
  }

#define SHASTA_MEMBER(kind, type, name, tag, value) type name = value;
  SHASTA_PARAMS_FIELDS(SHASTA_MEMBER)
#undef SHASTA_MEMBER
  PfdParams pfd;
};

// "ShastaParams:", one line "  <field> = <value>" per field (switches as 1
// or 0), then the pedestal filter's printout.
std::ostream &operator<<(std::ostream &stream, const ShastaParams &params);
