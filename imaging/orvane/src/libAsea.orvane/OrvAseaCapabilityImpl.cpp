/*
 * Computes correction tables from one settings record. The constructor takes the record from the
 * caller or the engine cache and checks it; analyze checks it again, replaces the tables and sets
 * m_lutSize last, once they are filled. exportPack tests that length and the channel tables before
 * it hands copies to an operand, while getResults lends pointers into the members, which the next
 * analyze or freeMemory makes invalid.
 */
#include "OrvAseaCapabilityImpl.h"

#include <cmath>
#include <iterator>
#include <new>
#include <vector>

#include "OrvAseaDPI.h"
#include "OrvAseaOperand.h"
#include "OrvSceneContext.h"
#include "orvAllocateTables.h"
#include "orvEngineState.h"
#include "orvExportOperand.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadCachedRecord.h"
#include "orvWarning.h"
#include "blockToneRules.h"

namespace orv_asea_capability_impl {

const char *const kOrvAseaCapabilityImplFile = "src\\libAsea.orvane\\OrvAseaCapabilityImpl";

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvAseaCapabilityImplFile, line);
}

// Truncates toward zero into a signed 16-bit value the way a 32-bit integer
// would wrap, with values beyond 32 bits held at its ends first.
std::int16_t toShort(double value) {
  // NaN fails both comparisons below and would reach the integer conversion, whose result is then
  // undefined.
  if (std::isnan(value)) return 0;
  const double held = value > 2147483647.0 ? 2147483647.0 : value < -2147483648.0 ? -2147483648.0 : value;
  // 40000.9 truncates to 40000 and wraps to -25536; -3.7 becomes -3.
  return static_cast<std::int16_t>(static_cast<std::int32_t>(held));
}

std::int16_t clamped(std::int16_t value, std::int16_t low, std::int16_t high) {
  return value < low ? low : value > high ? high : value;
}

// The linear exposure scale of the flare table: 670 code values a decade,
// grey 0.18 at `gray`.
constexpr double kCodesPerDecade = 670.0;

}  // namespace orv_asea_capability_impl

using namespace orv_asea_capability_impl;

OrvAseaCapabilityImpl::OrvAseaCapabilityImpl(const OrvScenePtr &scene, const OrvAseaParams *params) {
  const char *const function = "OrvAseaCapabilityImpl::OrvAseaCapabilityImpl";
  // A constructor returns nothing, so the outcome of the guarded steps becomes the object's
  // status, which the caller has to read before using it.
  setStatus(orvGuard({function, kOrvAseaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // A record that is handed in needs no order, context or cache, but it still passes through
    // checkParams below.
    if (params != nullptr) {
      m_params = *params;
    } else {
      if (!scene || scene->getOwningOrder() == nullptr)
        return fail(1, function, "Scene does not belong to an order.", __LINE__);
      OrvSceneContextPtr context;
      if (scene->getSceneContext(context) != orvNoError || !context)
        return fail(1, function, "Can't get scene context.", __LINE__);
      std::int32_t sourceType = 0;
      void *buffer = &sourceType;
      // The source type must be present and non-zero, but its value selects nothing here: the
      // record is read under one fixed name.
      if (context->find("sourceType", &buffer, sizeof sourceType, true) != orvNoError || buffer == nullptr ||
          sourceType == 0)
        return fail(1, function, std::string("Can't find '") + "sourceType" + "' in scene context.", __LINE__);
      if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
      if (OrvErrorPtr error = orvReadCachedRecord<OrvAseaDPI>("Asea-default-default", m_params); error != orvNoError)
        return error;
    }
    return checkParams(m_params, function, kOrvAseaCapabilityImplFile, __LINE__);
  }));
}

OrvAseaCapabilityImpl::~OrvAseaCapabilityImpl() = default;

OrvErrorPtr OrvAseaCapabilityImpl::checkParams(const OrvAseaParams &p, const char *function, const char *file,
                                               std::int32_t line) {
  const double top = p.maxValue;
  // The conditions are evaluated while the array is built, so the loop below only reads their
  // results.
  const BlockToneRule own[] = {
      {p.gray < 0 || p.gray > top, "gray must be greater than or equal to 0 and less than maxValue."},
      {p.neutralButton <= 0 || p.neutralButton > top, "neutralButton must be greater than 0 and less than maxValue."},
      {p.range <= 0, "range must be greater than 0."},
      {p.zeta <= 0 || p.zeta > top, "zeta must be greater than 0 and less than maxVale."},
      {p.delta <= 0, "delta must be greater than 0."},
      {p.minDelta <= 0, "minDelta must be greater than 0."},
  };
  std::vector<BlockToneRule> rules;
  for (const BlockToneRule &rule : blockToneRules(p.sigma, p.blockSize, p.minAvoidance, p.maxGradient,
                                                  p.lowGradientThreshold, p.highGradientThreshold, p.minValue,
                                                  p.maxValue))
    rules.push_back(rule);
  // The shared block rules come first, so a broken rule of this list takes their place in the
  // returned error. With range and minDelta both 0, two warnings are logged and the error carries
  // the minDelta text.
  rules.insert(rules.end(), std::begin(own), std::end(own));
  const char *last = nullptr;
  for (const auto &rule : rules) {
    if (!rule.broken) continue;
    orvWarning(std::string(function) + ": " + rule.message);
    last = rule.message;
  }
  if (last == nullptr) return orvNoError;
  return OrvError::create(105, function, last, file, line);
}

void OrvAseaCapabilityImpl::freeMemory() {
  // Swapping with an empty temporary gives the storage back; clear() would keep it as capacity.
  for (auto *table : {&m_red, &m_green, &m_blue, &m_flare, &m_contrast}) std::vector<std::int16_t>().swap(*table);
}

OrvErrorPtr OrvAseaCapabilityImpl::allocateMemory(std::int32_t lutSize) {
  // A negative length converted straight to size_t would ask for an enormous table, so it counts
  // as 0.
  const auto size = static_cast<std::size_t>(lutSize < 0 ? 0 : lutSize);
  return orvAllocateTables(
      "OrvAseaCapabilityImpl::allocateMemory", kOrvAseaCapabilityImplFile,
      [&] {
        m_red.assign(size, 0);
        m_green.assign(size, 0);
        m_blue.assign(size, 0);
        // An optional table left empty here is passed over by fillTables, whose loops run to the
        // table's size, and is exported as null.
        if (m_params.flareAdjustment != 0) m_flare.assign(size, 0);
        if (m_params.contrastAdjustment != 0) m_contrast.assign(size, 0);
      },
      [&] { freeMemory(); });
}

OrvErrorPtr OrvAseaCapabilityImpl::analyze(const OrvScenePtr &, std::int32_t lutSize) {
  const char *const function = "OrvAseaCapabilityImpl::analyze";
  return orvGuard({function, kOrvAseaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // m_params is public and may have changed since construction, so the earlier check is not
    // relied on.
    if (OrvErrorPtr error = checkParams(m_params, function, kOrvAseaCapabilityImplFile, __LINE__); error != orvNoError)
      return error;
    if (lutSize < 1) return fail(105, function, "Lut size is less than 1.", __LINE__);
    freeMemory();
    // Cleared before the allocation, so that a failure there leaves the object reading as not
    // analysed.
    m_lutSize = 0;
    if (OrvErrorPtr error = allocateMemory(lutSize); error != orvNoError) return error;
    fillTables();
    m_lutSize = lutSize;
    return orvNoError;
  });
}

// Needs the checked record and the allocated tables. The comments below follow one example: gray
// 1500, neutralButton 50, range 1, zeta 10, front 2, back 6, deltaFactor 0.25, minDelta 1.
void OrvAseaCapabilityImpl::fillTables() {
  const OrvAseaParams &p = m_params;
  const double button = p.neutralButton;
  const double slope = p.contrastAdjustment * p.contrastAdjustValue + 1.0;
  const double flareAmount = p.flareAdjustment * p.flareAdjustValue;

  // Every channel starts from the same band around grey; the ramp's top
  // lies `front` buttons, its bottom `back` buttons below the middle.
  double low[3], high[3];
  for (int c = 0; c < 3; ++c) {
    // In the example the band runs from 1250 to 1750, with its middle at 1500.
    low[c] = p.gray - button * p.zeta / 2.0;
    high[c] = p.gray + button * p.zeta / 2.0;
  }
  const auto mean = [](const double *v) { return (v[0] + v[1] + v[2]) / 3.0; };
  const double middle = (mean(low) + mean(high)) / 2.0;
  const double q = 0.75 * button * p.range;
  double front = p.frontSelection, back = p.backSelection;
  // The threshold lies q from the front edge, on the side of the back edge: 1500 - 100 - 37.5 =
  // 1362.5.
  double threshold = middle - front * button - q;
  // When front is the larger, its edge is the lower one and q is added to move toward the back.
  // The threshold must be taken before the swap, which then keeps high at or above low. Front 6
  // and back 2 give 1237.5 and the same two edges. Only the local copies are swapped.
  if (front > back) {
    threshold = middle - front * button + q;
    std::swap(front, back);
  }
  // Moves the mean of each edge to its selection: high shifts by -350 to 1400, low by -50 to 1200.
  const double highShift = middle - front * button - mean(high);
  const double lowShift = middle - back * button - mean(low);
  for (int c = 0; c < 3; ++c) {
    high[c] += highShift;
    low[c] += lowShift;
  }
  const double spread = 2.0 * (mean(high) - mean(low)) * p.deltaFactor;
  // The ramp is at least minDelta buttons wide. checkParams requires both factors to be positive,
  // so the division below has a non-zero width even when front equals back and spread is 0. Here
  // spread is 100 against a floor of 50.
  const double width = spread > button * p.minDelta ? spread : button * p.minDelta;

  std::vector<std::int16_t> *channels[3] = {&m_red, &m_green, &m_blue};
  // The ends of the ramp, cut to whole indices: 1312.5 gives 1312 and 1412.5 gives 1412.
  const std::int32_t a = toShort(threshold - width / 2.0);
  const std::int32_t b = toShort(threshold + width / 2.0);
  for (int c = 0; c < 3; ++c) {
    // The full correction d is 200. Entries below 1312 hold 200, entry 1362 holds 200 * 50 / 100 =
    // 100, and entries from 1412 up hold 0.
    const double d = high[c] - low[c];
    std::vector<std::int16_t> &table = *channels[c];
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(table.size()); ++i)
      table[i] = i < a ? toShort(d) : i < b ? toShort(d * (b - i) / width) : 0;
  }

  // Adds lift to the linear exposure and rescales so that an exposure of 16 stays at 16. With a
  // flareAmount of 2, lift is 0.02 and grey 0.18 becomes about 0.19975, which moves the entry at
  // 1500 to 1530. A lift of 0 changes no exposure.
  const double lift = flareAmount * 0.01;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_flare.size()); ++i) {
    const double exposure = 0.18 * std::pow(10.0, (i - p.gray) / kCodesPerDecade);
    const double removed = 16.0 / (lift + 16.0) * (lift + exposure);
    // A negative lift can bring the value to zero or below, where the logarithm has no finite
    // result; such entries are 0.
    m_flare[i] = removed <= 0.0 ? 0
                                : clamped(toShort(p.gray + kCodesPerDecade * std::log10(removed / 0.18)), 0, 4095);
  }
  // A line through middle, which keeps its value. A slope of 1.5 around 1500 takes 1000 to 750 and
  // 2000 to 2250; results past the ends are held to 0 and 4095.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_contrast.size()); ++i)
    m_contrast[i] = clamped(toShort(middle + slope * (i - middle)), 0, 4095);
}

OrvErrorPtr OrvAseaCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvAseaCapabilityImpl::export";
  // freeMemory empties the tables without resetting m_lutSize, so the length alone does not prove
  // that there is something to export.
  if (m_lutSize == 0 || m_red.empty() || m_green.empty() || m_blue.empty()) {
    // Drops whatever pack the caller passed in, so that an older one is not taken for the result.
    pack = OrvCapabilityParameterPackPtr();
    return fail(1, function, "Asea analysis has not been performed.", __LINE__);
  }
  // The operand reads a null pointer as an absent table; data() of an empty vector need not be
  // null.
  const auto orNull = [](const std::vector<std::int16_t> &table) { return table.empty() ? nullptr : table.data(); };
  return orvExportOperand("asea", "Failed in 'new OrvAseaOperand'.", function, kOrvAseaCapabilityImplFile, pack, [&] {
    // The operand copies the tables and the record, so the pack does not depend on this object
    // afterwards.
    return new (std::nothrow) OrvAseaOperand(m_lutSize, m_red.data(), m_green.data(), m_blue.data(), orNull(m_flare),
                                             orNull(m_contrast), &m_params);
  });
}

OrvErrorPtr OrvAseaCapabilityImpl::getParams(OrvAseaParams &out) const {
  out = m_params;
  return orvNoError;
}

OrvErrorPtr OrvAseaCapabilityImpl::getResults(OrvAseaResults &out) const {
  const auto orNull = [](const std::vector<std::int16_t> &table) { return table.empty() ? nullptr : table.data(); };
  // Before an analysis this still succeeds, with a length of 0 and null pointers, so callers must
  // test the pointers.
  out.lutSize = m_lutSize;
  out.RedAseaLut = orNull(m_red);
  out.GreenAseaLut = orNull(m_green);
  out.BlueAseaLut = orNull(m_blue);
  out.FlareAseaLut = orNull(m_flare);
  out.ContrastAseaLut = orNull(m_contrast);
  return orvNoError;
}
