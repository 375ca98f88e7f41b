/*
 * Turns a tone table into a result table in up to two stages: the slope constraint writes a
 * limited version, then an adjustment table, drawn from a midpoint with two slopes or from a list
 * of points, is looked up with its values or replaces it. The constructors, setParams and
 * changeContrast prepare state for this, namely the record in m_params and the user slopes in
 * m_results; a change to them shows in the tables after the next analyze. exportPack wraps the
 * table an analysis left behind. The tables and their addresses in m_results are set and cleared
 * together, so a failed analysis leaves neither.
 */
#include "OrvContrastAdjustCapabilityImpl.h"

#include <algorithm>
#include <new>
#include <string>

#include "OrvContrastAdjustDPI.h"
#include "OrvInitializeMapping.h"
#include "OrvLut.h"
#include "OrvMatrix.h"
#include "droskFormat.h"
#include "orvContrastAdjustMapping.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_contrast_adjust_impl {

const char *const kOrvContrastAdjustCapabilityImplFile =
    "src\\libContrastAdjust.orvane\\OrvContrastAdjustCapabilityImpl";

constexpr float kMinSlope = 0.1f;
constexpr float kMaxSlope = 10.0f;

// NO_USER_INPUT falls in none of these three groups, and each override mode is also a slope or a
// point mode. analyzeWith relies on that: the slope or point test decides how the adjustment table
// is drawn, the override test whether it replaces the tone table or is looked up through it.
bool isPointMode(std::int32_t mode) { return mode == COMBINE_WITH_POINT || mode == OVERRIDE_WITH_POINT; }
bool isSlopeMode(std::int32_t mode) { return mode == COMBINE_WITH_SLOPE || mode == OVERRIDE_WITH_SLOPE; }
bool isOverrideMode(std::int32_t mode) { return mode == OVERRIDE_WITH_SLOPE || mode == OVERRIDE_WITH_POINT; }

// t(v): v + 0.5 truncated toward zero, on values brought into the range
// where the conversion is defined (the tables hold 16-bit values).
std::int32_t rounded(double v) {
  double w = v + 0.5;
  // The negated comparison also catches NaN, for which w < -1.0e9 would be false; the cast below
  // would be undefined for it.
  if (!(w >= -1.0e9)) w = -1.0e9;
  if (w > 1.0e9) w = 1.0e9;
  return static_cast<std::int32_t>(w);
}

// Callers pass their own __LINE__, so the error points at the place of the failure and not at this
// helper.
OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvContrastAdjustCapabilityImplFile, line);
}

// The slope after one step, held to 0.1 … 10.
float clampedSlope(float slope) { return slope < kMinSlope ? kMinSlope : slope > kMaxSlope ? kMaxSlope : slope; }

// Entries start at 0 because of the trailing parentheses. Failed memory gives a null pointer
// instead of an exception, so the caller has to test the result before it uses the table.
std::unique_ptr<std::int16_t[]> newTable(std::int32_t n) {
  return std::unique_ptr<std::int16_t[]>(new (std::nothrow) std::int16_t[static_cast<std::size_t>(n)]());
}

std::string pointText(const char *what, const OrvContrastPoint &point) {
  return droskFormat("%s(%hd, %hd).", what, point.index, point.value);
}

std::string slopeText(const char *name, float value, const char *relation, float limit) {
  return droskFormat("The %s value(%f) is %s allowed value(%f).", name, static_cast<double>(value), relation,
                     static_cast<double>(limit));
}

// The drawing functions write at these indexes without a check of their own, so this test is what
// keeps them inside the table. It also implies lutSize >= 1, since no index can satisfy it
// otherwise. A value may equal maxValue, but an index may not equal lutSize.
bool pointInRange(const OrvContrastPoint &point, const OrvContrastAdjustParams &p) {
  return point.index >= 0 && point.index < p.lutSize && point.value >= 0 && point.value <= p.maxValue;
}

// The text of the first rule the record breaks, or empty.
std::string firstBrokenRule(const OrvContrastAdjustParams &p) {
  // The point modes look at the points alone; the other modes, NO_USER_INPUT included, look at the
  // midpoint and the two initial slopes. The mode number itself is not judged here but in
  // analyzeWith.
  if (isPointMode(p.userInputMode)) {
    if (p.points.size() < 2) return "Need two points to compute LUT in _WITH_POINT mode.";
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      // Indexes may repeat but not fall: with both values in range, index 128 after 128 passes and
      // makes a jump in the curve, while 64 after 128 is refused.
      const OrvContrastPoint &point = p.points[i];
      if (!pointInRange(point, p) || (i > 0 && point.index < p.points[i - 1].index))
        return pointText("Invalid point: ", point);
    }
    return {};
  }
  if (!pointInRange(p.midpoint, p)) return pointText("Invalid midpoint: ", p.midpoint);
  if (p.lowInitialSlope < kMinSlope)
    return slopeText("lowInitialSlope", p.lowInitialSlope, "less than the minimum", kMinSlope);
  if (p.highInitialSlope < kMinSlope)
    return slopeText("highInitialSlope", p.highInitialSlope, "less than the minimum", kMinSlope);
  if (p.lowInitialSlope > kMaxSlope)
    return slopeText("lowInitialSlope", p.lowInitialSlope, "greater than the maximum", kMaxSlope);
  if (p.highInitialSlope > kMaxSlope)
    return slopeText("highInitialSlope", p.highInitialSlope, "greater than the maximum", kMaxSlope);
  return {};
}

}  // namespace orv_contrast_adjust_impl

using namespace orv_contrast_adjust_impl;

// Selection and check failures don't throw out of here; they become the object's status. The
// record is already stored in m_params when the check runs, so a refused one stays there.
OrvContrastAdjustCapabilityImpl::OrvContrastAdjustCapabilityImpl(OrvScenePtr scene, const std::string &,
                                                                 const OrvContrastAdjustParams *params) {
  const char *const function = "OrvContrastAdjustCapabilityImpl::OrvContrastAdjustCapabilityImpl";
  setStatus(orvGuard({function, kOrvContrastAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (params != nullptr) {
      m_params = *params;
    } else {
      OrvSceneContextPtr context;
      if (!scene || scene->getSceneContext(context) != orvNoError || !context)
        return fail(1, function, "Can't get scene context.", __LINE__);
      if (OrvErrorPtr error = selectParams(context, m_params); error != orvNoError) return error;
    }
    // The user's slopes live in m_results, apart from the record's initial slopes, so that later
    // steps can be told from the starting values and undone.
    m_results.lowSlope = m_params.lowInitialSlope;
    m_results.highSlope = m_params.highInitialSlope;
    return checkParams(function, kOrvContrastAdjustCapabilityImplFile, __LINE__);
  }));
}

// The empty scene is never looked at, because the delegated constructor asks for a scene just when
// it gets no record.
OrvContrastAdjustCapabilityImpl::OrvContrastAdjustCapabilityImpl(const OrvContrastAdjustParams &params)
    : OrvContrastAdjustCapabilityImpl(OrvScenePtr(), std::string(), &params) {}

OrvContrastAdjustCapabilityImpl::~OrvContrastAdjustCapabilityImpl() = default;

OrvErrorPtr OrvContrastAdjustCapabilityImpl::selectParams(const OrvSceneContextPtr &context,
                                                          OrvContrastAdjustParams &params) {
  const char *const function = "OrvContrastAdjustCapabilityImpl::selectParams";
  return orvGuard({function, kOrvContrastAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvContrastAdjustDPI dpi;
    OrvContrastAdjustMapping &mapping = orvContrastAdjustMapping();
    const OrvErrorPtr error = OrvInitializeMapping<OrvContrastAdjustDPI>::selectDpi(
        context, mapping.mappingKeySelector, mapping.mappingLock, dpi);
    if (error != orvNoError) {
      orvAddContext(error, function, nullptr, kOrvContrastAdjustCapabilityImplFile, __LINE__);
      return error;
    }
    // Written after the selection has succeeded, so a failure leaves the caller's record as it
    // was.
    params = dpi.params;
    return orvNoError;
  });
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::setParams(const OrvContrastAdjustParams &params) {
  const char *const function = "OrvContrastAdjustCapabilityImpl::setParams";
  return orvGuard({function, kOrvContrastAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (&params == &m_params) return orvNoError;
    // checkParams reads m_params, so the new record has to be put in place before it can be
    // judged; this copy restores the old one on refusal and also tells below whether the user had
    // stepped the slopes.
    const OrvContrastAdjustParams saved = m_params;
    m_params = params;
    if (OrvErrorPtr error = checkParams(function, kOrvContrastAdjustCapabilityImplFile, __LINE__);
        error != orvNoError) {
      m_params = saved;
      return error;
    }
    // Compares with the old record's initial slopes, since m_params already holds the new ones.
    // With an old low start of 1.0 and a user slope of 1.25, a new start of 1.5 leaves the 1.25
    // alone; had the user slope still been 1.0, it would become 1.5. One stepped slope is enough
    // to keep both.
    const bool stepped =
        m_results.lowSlope != saved.lowInitialSlope || m_results.highSlope != saved.highInitialSlope;
    // A negative low slope stands for slopes that have not been set yet, as in changeContrast.
    if (m_results.lowSlope < 0.0f || !stepped) {
      m_results.lowSlope = m_params.lowInitialSlope;
      m_results.highSlope = m_params.highInitialSlope;
    }
    return orvNoError;
  });
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::getParams(OrvContrastAdjustParams &params) const {
  if (&params != &m_params) params = m_params;
  return orvNoError;
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::getResults(OrvContrastAdjustResults &results) const {
  results = m_results;
  return orvNoError;
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::checkParams(const char *function, const char *file,
                                                         std::int32_t line) const {
  const std::string broken = firstBrokenRule(m_params);
  if (broken.empty()) return orvNoError;
  return OrvError::createFromString(105, function, broken, file, line);
}

// All arguments are checked before a slope is touched, so a refused call changes nothing. An
// accepted one changes just the two slopes in m_results; the result table follows at the next
// analyze.
OrvErrorPtr OrvContrastAdjustCapabilityImpl::changeContrast(std::int32_t what, std::int32_t range) {
  const char *const function = "OrvContrastAdjustCapabilityImpl::changeContrast";
  if (!isSlopeMode(m_params.userInputMode))
    return fail(1, function, "User input mode must be _WITH_SLOPE.", __LINE__);
  if (range < 0 || range > 2) return fail(105, function, "Value of range parameter is illegal.", __LINE__);
  if (what < 0 || what > 2) return fail(105, function, "Value of what parameter is illegal.", __LINE__);
  float &low = m_results.lowSlope;
  float &high = m_results.highSlope;
  if (low < 0.0f) low = m_params.lowInitialSlope, high = m_params.highInitialSlope;
  // One 32-bit step of a slope: up, down or back to where it started.
  const auto step = [what](float &slope, float increment, float initial) {
    // A reset takes the initial slope and ignores the increment.
    slope = what == 0 ? slope + increment : what == 1 ? slope - increment : initial;
  };
  // Range 0 moves both slopes by the shared allIncr, while ranges 1 and 2 use the increment of
  // their own slope.
  if (range != 2) step(low, range == 0 ? m_params.allIncr : m_params.lowIncr, m_params.lowInitialSlope);
  if (range != 1) step(high, range == 0 ? m_params.allIncr : m_params.highIncr, m_params.highInitialSlope);
  // Clamping loses the part of a step beyond the limit, so up and down need not cancel: from 9.75
  // a raise by 0.5 stops at 10, and lowering by 0.5 then gives 9.5.
  low = clampedSlope(low);
  high = clampedSlope(high);
  return orvNoError;
}

// Passes through the mode check of changeContrast, so it returns an error outside the slope modes.
OrvErrorPtr OrvContrastAdjustCapabilityImpl::resetContrast() { return changeContrast(2, 0); }

OrvErrorPtr OrvContrastAdjustCapabilityImpl::analyze(OrvScenePtr, bool keepIntermediate,
                                                     const OrvContrastAdjustParams &params,
                                                     std::int32_t userContrast, std::int32_t aggressiveness,
                                                     const std::int16_t *inLut) {
  const char *const function = "OrvContrastAdjustCapabilityImpl::analyze";
  // A refused record leaves the previous one in force; the analysis goes on.
  if (&params != &m_params) setParams(params);
  const OrvErrorPtr error = orvGuard({function, kOrvContrastAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    return analyzeWith(keepIntermediate, userContrast, aggressiveness, inLut);
  });
  // A failure may come after some tables were made, for example when the slope constraint reports
  // an error. Dropping them makes exportPack refuse instead of exporting a half-built table.
  if (error != orvNoError) releaseTables();
  return error;
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::analyze(OrvScenePtr scene, bool keepIntermediate,
                                                     std::int32_t userContrast, std::int32_t aggressiveness,
                                                     const std::int16_t *inLut) {
  const char *const function = "OrvContrastAdjustCapabilityImpl::analyze";
  return orvGuard({function, kOrvContrastAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (!scene) return fail(1, function, "Can't get scene context.", __LINE__);
    if (OrvErrorPtr error = scene->getSceneContext(context); error != orvNoError)
      return orvPropagateError(error, function, kOrvContrastAdjustCapabilityImplFile, __LINE__);
    // A local record, so the analyze called below sees a different object from m_params and takes
    // it over through setParams; slopes the user has stepped survive that.
    OrvContrastAdjustParams selected;
    if (OrvErrorPtr error = selectParams(context, selected); error != orvNoError)
      return orvPropagateError(error, function, kOrvContrastAdjustCapabilityImplFile, __LINE__);
    return analyze(scene, keepIntermediate, selected, userContrast, aggressiveness, inLut);
  });
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::analyzeWith(bool keepIntermediate, std::int32_t userContrast,
                                                         std::int32_t aggressiveness, const std::int16_t *inLut) {
  const char *const function = "OrvContrastAdjustCapabilityImpl::analyze";
  const std::int32_t n = m_params.lutSize;
  const std::int32_t mode = m_params.userInputMode;
  const bool overrides = isOverrideMode(mode);
  // Without an input table the combining modes have nothing to work on. This counts as success but
  // leaves no tables, so a following exportPack reports that no analysis was made.
  if (inLut == nullptr && !overrides) {
    releaseTables();
    return orvNoError;
  }
  // A record the check refuses (the status of a failed construction) would
  // draw outside the tables, and a mode outside 0 … 4 builds no table.
  if (OrvErrorPtr error = checkParams(function, kOrvContrastAdjustCapabilityImplFile, __LINE__); error != orvNoError)
    return error;
  if (mode < NO_USER_INPUT || mode > OVERRIDE_WITH_POINT)
    return fail(105, function, "User input mode must be 0 to 4.", __LINE__);
  // The old tables are freed before inLut is read, so inLut must not be a table this object handed
  // out through its results.
  releaseTables();
  // The result table is needed in every mode, the adjustment table in every mode but
  // NO_USER_INPUT, and the input copy wherever the mode does not override.
  m_outToneLut = newTable(n);
  if (mode != NO_USER_INPUT) m_cAdjLut = newTable(n);
  if (!overrides) m_inToneLut = newTable(n);
  if (!m_outToneLut || (mode != NO_USER_INPUT && !m_cAdjLut) || (!overrides && !m_inToneLut))
    return fail(202, function, "Failed in 'new orvPixel_t'.", __LINE__);
  // The results carry plain addresses; the unique_ptr members own the memory. The addresses hold
  // until the tables are released by a later analysis or by the end of this object.
  m_results.OutToneLut = m_outToneLut.get();
  m_results.CAdjLut = m_cAdjLut.get();
  m_results.InToneLut = m_inToneLut.get();
  std::int16_t *const out = m_outToneLut.get();
  std::int16_t *const adjustment = m_cAdjLut.get();
  if (!overrides) std::copy(inLut, inLut + n, m_inToneLut.get());

  // Override modes discard the tone table, so there is nothing to constrain even when the record
  // asks for it.
  const bool constrained = m_params.bConstrainSlope && !overrides;
  if (constrained) {
    OrvErrorPtr error;
    if (constrainSlope(error, userContrast, aggressiveness, m_inToneLut.get(), out) != orvNoError)
      return orvPropagateError(error, function, kOrvContrastAdjustCapabilityImplFile, __LINE__);
  }
  // Kept with the results because m_params.lutSize can change through setParams while this table
  // still exists; exportPack needs the length the table was made with.
  m_results.lutSize = n;

  if (isSlopeMode(mode)) {
    // Two lines meet at the midpoint, one running down to entry 0 and one up to the last entry.
    // With midpoint (128, 128), slopes 0.5 and 2, 256 entries and maxValue 255, entry 0 becomes
    // 64, entry 160 becomes 192, and entries from 192 on are held at 255.
    drawSlopeLine(m_params.midpoint.index, m_params.midpoint.value, 0, m_results.lowSlope);
    drawSlopeLine(m_params.midpoint.index, m_params.midpoint.value, n - 1, m_results.highSlope);
  } else if (isPointMode(mode)) {
    // Entries before the first point and after the last one are not drawn and stay 0.
    std::fill(adjustment, adjustment + n, std::int16_t{0});
    for (std::size_t i = 0; i + 1 < m_params.points.size(); ++i) drawSegment(m_params.points[i], m_params.points[i + 1]);
  }

  // With the constraint on, its output already sits in `out` and is the source as well as the
  // target of the next step. The override branch does not use this pointer.
  const std::int16_t *const source = m_params.bConstrainSlope ? out : m_inToneLut.get();
  if (overrides) {
    std::copy(adjustment, adjustment + n, out);
  } else if (mode != NO_USER_INPUT) {
    // The source's values index the adjustment table; values outside it
    // are held to its ends.
    for (std::int32_t i = 0; i < n; ++i) {
      // Reading the entry before writing it is what lets source and out be the same table, as
      // entry i depends on source[i] alone. If source[i] is 160 and adjustment[160] is 192, out[i]
      // becomes 192.
      const std::int32_t v = source[i];
      out[i] = adjustment[v < 0 ? 0 : v >= n ? n - 1 : v];
    }
  } else if (source != out) {
    // Reached without user input and without the constraint: the result is the input table
    // unchanged.
    std::copy(source, source + n, out);
  }

  // The addresses are cleared along with the tables they point to, so the results never name freed
  // memory; the result table stays for exportPack.
  if (!keepIntermediate) {
    m_cAdjLut.reset();
    m_inToneLut.reset();
    m_results.CAdjLut = nullptr;
    m_results.InToneLut = nullptr;
  }
  return orvNoError;
}

// Clears owners and addresses in one place. The slopes, limits and lutSize in m_results are left
// alone, so the user's steps survive a new or failed analysis.
void OrvContrastAdjustCapabilityImpl::releaseTables() {
  m_cAdjLut.reset();
  m_inToneLut.reset();
  m_outToneLut.reset();
  m_results.CAdjLut = m_results.InToneLut = m_results.OutToneLut = nullptr;
}

void OrvContrastAdjustCapabilityImpl::drawSlopeLine(std::int32_t x0, std::int32_t y0, std::int32_t end,
                                                    double slope) {
  std::int16_t *const table = m_cAdjLut.get();
  const std::int32_t maxValue = m_params.maxValue;
  table[x0] = static_cast<std::int16_t>(y0);
  if (x0 == end) return;
  const std::int32_t a = x0 < end ? x0 : end;
  const std::int32_t b = x0 < end ? end : x0;
  if (slope == 0.0) {
    std::fill(table + a, table + b + 1, static_cast<std::int16_t>(y0));
    return;
  }
  // Starts one entry early because the loop adds the slope before it uses the value; entry i thus
  // gets y0 + (i - x0) * slope. The walk goes from left to right even when `end` lies left of x0.
  double v = y0 + (a - 1 - x0) * slope;
  for (std::int32_t i = a; i <= b; ++i) {
    v += slope;
    // Once a line has crossed the bound it is heading for, it cannot come back, so the rest is
    // filled in one go.
    if (slope < 0.0 && v <= 0.0) {
      std::fill(table + i, table + b + 1, std::int16_t{0});
      return;
    }
    if (slope > 0.0 && v >= maxValue) {
      std::fill(table + i, table + b + 1, static_cast<std::int16_t>(maxValue));
      return;
    }
    const std::int32_t t = rounded(v);
    // The bound on the starting side needs a clamp for each entry, as the line may begin beyond
    // it. From midpoint (100, 100) with slope 2, entry 0 would be -100 and is stored as 0; the
    // line leaves 0 after entry 50.
    table[i] = static_cast<std::int16_t>(slope < 0.0 ? (t > maxValue ? maxValue : t) : (t < 0 ? 0 : t));
  }
}

void OrvContrastAdjustCapabilityImpl::drawSegment(const OrvContrastPoint &p, const OrvContrastPoint &q) {
  std::int16_t *const table = m_cAdjLut.get();
  const std::int32_t maxValue = m_params.maxValue;
  table[p.index] = p.value;
  // A segment without width has no slope, and the division below would be by zero. A segment that
  // follows begins at q and overwrites this entry with q's value, which is how two points on one
  // index make a jump.
  if (p.index == q.index) return;
  const OrvContrastPoint &a = p.index < q.index ? p : q;
  const OrvContrastPoint &b = p.index < q.index ? q : p;
  if (p.value == q.value) {
    std::fill(table + a.index + 1, table + b.index + 1, p.value);
    return;
  }
  table[q.index] = q.value;
  // The slope is rounded to float but summed in double; changing either type can move a rounded
  // entry by one.
  const float s = static_cast<float>(b.value - a.value) / static_cast<float>(b.index - a.index);
  double v = a.value;
  // From (0, 0) to (4, 2) with a larger maxValue the slope is 0.5 and the sums 0.5, 1, 1.5 and 2
  // are stored as 1, 1, 2, 2. The right end is written from the sum too.
  for (std::int32_t i = a.index + 1; i <= b.index; ++i) {
    v += s;
    if (s < 0.0f && v <= 0.0) {
      std::fill(table + i, table + b.index + 1, std::int16_t{0});
      return;
    }
    if (s > 0.0f && v >= maxValue) {
      std::fill(table + i, table + b.index + 1, static_cast<std::int16_t>(maxValue));
      return;
    }
    table[i] = static_cast<std::int16_t>(rounded(v));
  }
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvContrastAdjustCapabilityImpl::export";
  return orvGuard({function, kOrvContrastAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!m_outToneLut) return fail(1, function, "ContrastAdjust analysis has not been performed.", __LINE__);
    // The pack is filled under a local name and handed over at the end, so a failure on the way
    // leaves the caller's pack untouched.
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack("contrast"));
    if (!made) return fail(202, function, "Failed in 'new OrvCapabilityParameterPack'.", __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    const double third = 1.0 / 3.0;
    // The first row averages the three channels and the other two sum to zero, so equal channels
    // give (v, 0, 0). The second matrix undoes the first: (40, 100, 40) becomes (60, 30, 0), and
    // back again 60 - 20 = 40, 60 + 40 = 100 and 40. Change one and the other has to change with
    // it.
    const double forward[9] = {third, third, third, -0.25, 0.5, -0.25, -0.5, 0.0, 0.5};
    const double inverse[9] = {1.0, -2.0 / 3.0, -1.0, 1.0, 4.0 / 3.0, 0.0, 1.0, -2.0 / 3.0, 1.0};
    // Handles both ways an operand can fail: no memory gives code 202, and an operand that was
    // made but carries an error passes that error on.
    const auto add = [&](OrvOperand *operand, const char *failure) -> OrvErrorPtr {
      if (operand == nullptr) return fail(202, function, failure, __LINE__);
      const OrvOperandPtr held(operand);
      if (OrvErrorPtr status = held->getError(); status != orvNoError) return status;
      return made->addOperand(held);
    };
    const char *const matrixFailure = "Failed in 'new OrvMatrix<double>'.";
    if (OrvErrorPtr error = add(new (std::nothrow) OrvMatrix<double>(802, "contrastFwdMat", 3, 3, forward),
                                matrixFailure);
        error != orvNoError)
      return error;
    // Takes the length from the results and not from m_params, which may hold a newer record with
    // another lutSize than the table was built for.
    if (OrvErrorPtr error = add(new (std::nothrow) OrvLut<std::int16_t>(806, "contrastLut", m_results.lutSize,
                                                                         m_outToneLut.get(), 0),
                                "Failed in 'new OrvLut<orvPixel_t>'.");
        error != orvNoError)
      return error;
    if (OrvErrorPtr error = add(new (std::nothrow) OrvMatrix<double>(802, "contrastInvMat", 3, 3, inverse),
                                matrixFailure);
        error != orvNoError)
      return error;
    pack = made;
    return orvNoError;
  });
}
