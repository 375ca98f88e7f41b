/*
 * Describes the five engine settings records by table, sends them to the engine and fetches their
 * defaults. Each record type has a table that ties an attribute name to a 32-bit word of the
 * record, and a tune call that passes the record's members as tag and value pairs. Defaults come
 * by two routes: dust, blemish and date records are filled by an engine function, while red-eye
 * and scratch records are copied out of a short-lived detection context. Either route ends in the
 * same ImaError 3 when the engine reports a failure.
 */
#include "ImaDRsettingsTraits.h"

#include "DRstatus.h"
#include "ImaError.h"

namespace ima_d_rsettings_traits {

// The name reported as the source of this code's errors.
const char *const kImaDRsettingsTraitsFile = "ImaDRsettingsTraits";

// The number is the word's place in the record, not in the table, and the flag says whether to
// read it as a float. DUST_AVG_RATIO at word 6 is thus the four bytes from byte 24, taken as a
// float. A change to the record's layout must be followed here, because the words are reached by
// offset and the compiler checks nothing.
const ImaDRfield kDust[] = {
    {"DUST_TYPE", 0, false},           {"DUST_DARK_THRESHOLD", 1, false},  {"DUST_LIGHT_THRESHOLD", 2, false},
    {"DUST_DARK_ADAPTATION", 3, false}, {"DUST_LIGHT_ADAPTATION", 4, false}, {"DUST_FILTER_SIZE", 5, false},
    {"DUST_AVG_RATIO", 6, true},       {"DUST_DARK_STDDEV", 7, true},      {"DUST_LIGHT_STDDEV", 8, true},
    {"DUST_DILATION_FACTOR", 9, false}, {"EROSION_WINDOW_WIDTH", 10, false}, {"EROSION_WINDOW_HEIGHT", 11, false},
    {"DUST_EROSION_NUMBER", 12, false},
};
// Word 7 has no entry, so the numbers run from 6 to 8; code that walks the table must use the word
// number and not count entries.
const ImaDRfield kRedEye[] = {
    {"REDEYE_TYPE", 0, false},
    {"REDEYE_RED_RATIO", 1, true},
    {"REDEYE_NUM_EYES", 2, false},
    {"REDEYE_IGNORE_SHAPE", 3, false},
    {"REDEYE_MODIFY_AREA_PERCENT", 4, false},
    {"REDEYE_CENTER_WT", 5, false},
    {"REDEYE_CALC_RATIO", 6, false},
    {"REDEYE_SEARCH_SIZE", 8, false},
    {"REDEYE_BODY_LIGHTNESS_FACTOR", 9, true},
    {"REDEYE_BORDER_LIGHTNESS_FACTOR", 10, true},
};
// The entries jump from word 7 to word 15. The erosion names recur in other tables at other words
// (10 for dust, 15 here, 7 for blemish, 8 for date), so a name must be looked up in its own
// record's table.
const ImaDRfield kScratch[] = {
    {"SCRATCH_TYPE", 0, false},      {"SCRATCH_ANGLE", 1, true},          {"SCRATCH_THICKNESS", 2, false},
    {"SCRATCH_LENGTH", 3, false},    {"SCRATCH_STDDEV", 4, true},         {"SCRATCH_STDDEV_LO", 5, true},
    {"SCRATCH_STDDEV_HI", 6, true},  {"SCRATCH_DILATION_FACTOR", 7, false}, {"EROSION_WINDOW_WIDTH", 15, false},
    {"EROSION_WINDOW_HEIGHT", 16, false},
};
// Every word here is an integer, as in the date table below, so their tune calls need no
// conversion to double.
const ImaDRfield kBlemish[] = {
    {"BLEM_LOW_SKIN_HUE", 0, false},         {"BLEM_LOW_SKIN_LIGHTNESS", 1, false},
    {"BLEM_LOW_SKIN_SATURATION", 2, false},  {"BLEM_HIGH_SKIN_HUE", 3, false},
    {"BLEM_HIGH_SKIN_LIGHTNESS", 4, false},  {"BLEM_HIGH_SKIN_SATURATION", 5, false},
    {"BLEM_DILATION_FACTOR", 6, false},      {"EROSION_WINDOW_WIDTH", 7, false},
    {"EROSION_WINDOW_HEIGHT", 8, false},     {"BLEM_N_EROSION_PIXELS", 9, false},
};
const ImaDRfield kDate[] = {
    {"DATE_DETECT_MODE", 0, false},     {"DATE_COLOR", 1, false},          {"DATE_ORIENTATION", 2, false},
    {"DATE_CHAR_HEIGHT", 3, false},     {"DATE_STRING_WIDTH", 4, false},   {"DATE_AGGRESSION", 5, false},
    {"DATE_DILATION_FACTOR", 6, false}, {"DATE_FIX_MODE", 7, false},       {"EROSION_WINDOW_WIDTH", 8, false},
    {"EROSION_WINDOW_HEIGHT", 9, false},
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// entries are added or removed.
template <std::size_t N>
const ImaDRfield *table(const ImaDRfield (&fields)[N], std::size_t &count) {
  count = N;
  return fields;
}

// The record the engine leaves in a context set up for a small 8-bit
// image of the type.
DRcontext *probeContext(DRcontext &context, std::int32_t type) {
  // Cleared first, so that whatever the engine does not fill in reads as zero and not as stack
  // contents.
  std::memset(&context, 0, sizeof context);
  // On success the context belongs to the caller, who must pass it to DRrelease; on failure the
  // result is null and the callers here throw without releasing.
  if (DRinitDetect(&context, 100, 100, 1, 8, 0, 1, 2, 3, 0, type, 1, kDRencodingRgb) != kDRok) return nullptr;
  return &context;
}

// Shared by all the default getters, so the code, text and line number are the same whichever
// engine call failed. Being noreturn, it lets them go on without a branch for the failed case.
[[noreturn]] void noDefaults() {
  throw ImaError(3, "error in DRinitDetect", kImaDRsettingsTraitsFile, __LINE__);
}

}  // namespace ima_d_rsettings_traits

using ima_d_rsettings_traits::table;

// The table is a constant of the program, so the returned pointer stays valid and must not be
// freed.
const ImaDRfield *ImaDRsettingsTraits<DRdustSettings>::fields(std::size_t &count) {
  return table(ima_d_rsettings_traits::kDust, count);
}
const ImaDRfield *ImaDRsettingsTraits<DRredEyeSettings>::fields(std::size_t &count) {
  return table(ima_d_rsettings_traits::kRedEye, count);
}
const ImaDRfield *ImaDRsettingsTraits<DRscratchSettings>::fields(std::size_t &count) {
  return table(ima_d_rsettings_traits::kScratch, count);
}
const ImaDRfield *ImaDRsettingsTraits<DRblemishSettings>::fields(std::size_t &count) {
  return table(ima_d_rsettings_traits::kBlemish, count);
}
const ImaDRfield *ImaDRsettingsTraits<DRdateSettings>::fields(std::size_t &count) {
  return table(ima_d_rsettings_traits::kDate, count);
}

// Real words travel as doubles through the engine's variable arguments.
std::int32_t ImaDRsettingsTraits<DRdustSettings>::tune(DRcontext *c, const DRdustSettings &s) {
  // Tags and values alternate, with a final 0 where the next tag would stand. The compiler cannot
  // check variable arguments against the tags, so each value must keep the type its tag goes with:
  // in these five calls the values cast to double have tags with 2 as the second hex digit
  // (0x1205), the others 1 (0x1104).
  return DRtune(c, 0x1101, s.type, 0x1102, s.darkThreshold, 0x1103, s.lightThreshold, 0x110A, s.darkAdaptation,
                0x110B, s.lightAdaptation, 0x1104, s.filterSize, 0x1205, static_cast<double>(s.avgRatio), 0x1206,
                static_cast<double>(s.darkStdDev), 0x1207, static_cast<double>(s.lightStdDev), 0x110C,
                s.dilationFactor, 0xF101, s.erosionWidth, 0xF102, s.erosionHeight, 0x1109, s.nErosionPixels, 0);
}
std::int32_t ImaDRsettingsTraits<DRredEyeSettings>::tune(DRcontext *c, const DRredEyeSettings &s) {
  return DRtune(c, 0x2101, s.type, 0x2202, static_cast<double>(s.redRatio), 0x2103, s.numberOfEyes, 0x2104,
                s.ignoreShape, 0x2105, s.modifyAreaPercent, 0x2107, s.centerWt, 0x2108, s.area, 0x2106,
                s.detSearchSize, 0x2209, static_cast<double>(s.bodyLightnessFactor), 0x220A,
                static_cast<double>(s.borderLightnessFactor), 0);
}
std::int32_t ImaDRsettingsTraits<DRscratchSettings>::tune(DRcontext *c, const DRscratchSettings &s) {
  return DRtune(c, 0x3101, s.type, 0x3202, static_cast<double>(s.angle), 0x3103, s.thickness, 0x3104, s.length,
                0x3205, static_cast<double>(s.stdDev), 0x3206, static_cast<double>(s.stdDevLo), 0x3207,
                static_cast<double>(s.stdDevHi), 0x3108, s.dilationFactor, 0xF101, s.erosionWidth, 0xF102,
                s.erosionHeight, 0);
}
std::int32_t ImaDRsettingsTraits<DRblemishSettings>::tune(DRcontext *c, const DRblemishSettings &s) {
  return DRtune(c, 0x4101, s.lowSkinHue, 0x4102, s.lowSkinLightness, 0x4103, s.lowSkinSaturation, 0x4104,
                s.highSkinHue, 0x4105, s.highSkinLightness, 0x4106, s.highSkinSaturation, 0x4107, s.dilationFactor,
                0xF101, s.erosionWidth, 0xF102, s.erosionHeight, 0x410A, s.nErosionPixels, 0);
}
std::int32_t ImaDRsettingsTraits<DRdateSettings>::tune(DRcontext *c, const DRdateSettings &s) {
  return DRtune(c, 0x5101, s.detectMode, 0x5102, s.color, 0x5103, s.orientation, 0x5104, s.charHeight, 0x5105,
                s.stringWidth, 0x5106, s.aggression, 0x5107, s.dilationFactor, 0x5108, s.fixMode, 0xF101,
                s.erosionWidth, 0xF102, s.erosionHeight, 0);
}

// Also called by the dust operation with a type and preset of its caller's choice; a combination
// the engine refuses ends in ImaError 3, not in a zeroed record.
DRdustSettings imaDRdustDefaults(std::int32_t type, std::int32_t kind) {
  DRdustSettings record{};
  if (DustGetParameterSet(type, kind, &record) != kDRok) ima_d_rsettings_traits::noDefaults();
  return record;
}

DRdustSettings ImaDRsettingsTraits<DRdustSettings>::defaults() { return imaDRdustDefaults(1, 1); }

DRredEyeSettings ImaDRsettingsTraits<DRredEyeSettings>::defaults() {
  DRcontext context;
  if (ima_d_rsettings_traits::probeContext(context, kDRdefectRedEye) == nullptr)
    ima_d_rsettings_traits::noDefaults();
  // Copied by value before the release, so the result does not depend on the context afterwards.
  // The area is then changed in the copy alone.
  DRredEyeSettings record = context.redEye;
  DRrelease(&context);
  // The area word asks the engine to work the ratio out itself.
  record.area = -1;
  return record;
}

DRscratchSettings ImaDRsettingsTraits<DRscratchSettings>::defaults() {
  DRcontext context;
  if (ima_d_rsettings_traits::probeContext(context, kDRdefectScratch) == nullptr)
    ima_d_rsettings_traits::noDefaults();
  // Unlike the red-eye record, this one is returned just as the engine set it.
  const DRscratchSettings record = context.scratch;
  DRrelease(&context);
  return record;
}

DRblemishSettings ImaDRsettingsTraits<DRblemishSettings>::defaults() {
  // The engine fills this record directly, so there is no context to set up or release.
  DRblemishSettings record{};
  if (BlemishGetParameterSet(&record) != kDRok) ima_d_rsettings_traits::noDefaults();
  return record;
}

DRdateSettings ImaDRsettingsTraits<DRdateSettings>::defaults() {
  DRdateSettings record{};
  if (DateGetParameterSet(&record) != kDRok) ima_d_rsettings_traits::noDefaults();
  return record;
}
