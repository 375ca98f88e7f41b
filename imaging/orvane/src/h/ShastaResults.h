// What the Shasta tone-scale generator found for a scene and the tables it
// built. One table lists every field once (kind, type, name, operand tag,
// default): the record, its tag form, its printout and the pixel
// operation's attribute names come from it. A fresh record has every
// anchor undecided (-1) and every table empty.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <vector>

#include "OrvFieldVisitor.h"

// The scalars, printed one a line.
#define SHASTA_RESULTS_SCALARS(X)                       \
  X(i32, std::int32_t, neutralBalance, 201, -1)         \
  X(i32, std::int32_t, black, 202, -1)                  \
  X(i32, std::int32_t, noisyBlack, 203, -1)             \
  X(i32, std::int32_t, white, 204, -1)                  \
  X(i32, std::int32_t, blackPos, 205, -1)               \
  X(i32, std::int32_t, extShadowPos, 206, -1)           \
  X(i32, std::int32_t, shadowPos, 207, -1)              \
  X(i32, std::int32_t, highlightPos, 208, -1)           \
  X(i32, std::int32_t, extHighlightPos, 209, -1)        \
  X(i32, std::int32_t, avgCumExtShadowPt, 210, -1)      \
  X(i32, std::int32_t, avgCumExtHighlightPt, 211, -1)   \
  X(i32, std::int32_t, samCumExtShadowPt, 212, -1)      \
  X(i32, std::int32_t, samCumExtHighlightPt, 213, -1)   \
  X(i32, std::int32_t, cumExtShadowPt, 214, -1)         \
  X(i32, std::int32_t, cumShadowPt, 215, -1)            \
  X(i32, std::int32_t, cumHighlightPt, 216, -1)         \
  X(i32, std::int32_t, cumExtHighlightPt, 217, -1)      \
  X(i32, std::int32_t, extShadowIn, 218, -1)            \
  X(i32, std::int32_t, shadowIn, 219, -1)               \
  X(i32, std::int32_t, highlightIn, 220, -1)            \
  X(i32, std::int32_t, extHighlightIn, 221, -1)         \
  X(f64, double, dynamicRange, 222, -1.0)               \
  X(f64, double, whiteGm, 223, 0)                       \
  X(f64, double, whiteIll, 224, 0)                      \
  X(f64, double, whiteSat, 225, 0)                      \
  X(i32, std::int32_t, blackAim, 226, -1)               \
  X(i32, std::int32_t, extShadowAim, 227, -1)           \
  X(i32, std::int32_t, shadowAim, 228, -1)              \
  X(i32, std::int32_t, highlightAim, 229, -1)           \
  X(i32, std::int32_t, extHighlightAim, 230, -1)        \
  X(f64, double, whitePointRatio, 231, 0)               \
  X(f64, double, extShadowSlope, 232, 0)                \
  X(f64, double, shadowSlope, 233, 0)                   \
  X(f64, double, highlightSlope, 234, 0)                \
  X(f64, double, extHighlightSlope, 235, 0)             \
  X(f64, double, extShadowDelta, 236, 0)                \
  X(f64, double, shadowDelta, 237, 0)                   \
  X(f64, double, highlightDelta, 238, 0)                \
  X(f64, double, extHighlightDelta, 239, 0)             \
  X(boolean, bool, bFilterOn, 240, false)               \
  X(boolean, bool, bAstOn, 241, false)                  \
  X(boolean, bool, bAtaOn, 242, false)

// The tables, printed only in a detailed dump.
#define SHASTA_RESULTS_TABLES(X)                                   \
  X(i32Array, std::vector<std::int32_t>, avgHistogram, 250, {})    \
  X(i32Array, std::vector<std::int32_t>, samHistogram, 251, {})    \
  X(i32Array, std::vector<std::int32_t>, toneLut, 252, {})         \
  X(i32Array, std::vector<std::int32_t>, blackNoiseLut, 253, {})   \
  X(f64Array, std::vector<double>, shadowDesatLut, 254, {})        \
  X(f64Array, std::vector<double>, slopeLut, 255, {})              \
  X(f64Array, std::vector<double>, astLut, 256, {})                \
  X(f64Array, std::vector<double>, ataLut, 257, {})

#define SHASTA_RESULTS_FIELDS(X) SHASTA_RESULTS_SCALARS(X) SHASTA_RESULTS_TABLES(X)

struct ShastaResults {
  void fields(OrvFieldVisitor &visitor) {
#define SHASTA_VISIT(kind, type, name, tag, value) visitor.kind(tag, name);
    SHASTA_RESULTS_FIELDS(SHASTA_VISIT)
#undef SHASTA_VISIT
  }

#define SHASTA_MEMBER(kind, type, name, tag, value) type name = value;
  SHASTA_RESULTS_FIELDS(SHASTA_MEMBER)
#undef SHASTA_MEMBER

  // Whether the printer writes the tables too: one switch for the process,
  // which the capability and operand printers set from the dump level just
  // before they print results.
  static inline std::atomic<bool> detailedDump{false};
};

// "ShastaResults:", one line "  <field> = <value>" per scalar; in a
// detailed dump then every table, eight values of width 4 to a line.
std::ostream &operator<<(std::ostream &stream, const ShastaResults &results);
