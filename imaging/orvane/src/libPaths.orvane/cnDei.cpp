/*
 * Works out a scene's Dei value, a 16-bit number stored together with the evidence behind it.
 * CalcDei gathers metrics from other capabilities and from the scene's working record, has
 * walkDeiTree take them through a decision tree, and adds up weighted values only when the
 * terminal node says yes. metricOf picks the metric a node tests, and deiResultOf turns the sum
 * into the stored integer. The record's balance must be filled beforehand, because the exposure
 * level and the shifts are read from it.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "OrvAstCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvCnaCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDeiCapability.h"
#include "OrvDraCapability.h"
#include "OrvDraResults.h"
#include "OrvFleshCapability.h"
#include "OrvFugcCapability.h"
#include "OrvNraCapability.h"
#include "OrvPfdCapability.h"
#include "OrvPnrCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvToneHelperCapability.h"
#include "cnMethods.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

namespace cn_dei {

const char *const kCnDeiFile = "orvane/src/libPaths.orvane/cnMethods";

// The metric a node of `type` tests; false for a node that tests none
// (TERMINAL, NONE and unknown types keep the value they find).
bool metricOf(std::int32_t type, const OrvDeiMetricData &m, float &value) {
  // The cases are the numbers that tree nodes carry, so renumbering them would make a tree test
  // other metrics. The false case must leave value alone, because the walk then compares the
  // previous metric again.
  switch (type) {
    case 2: value = m.DeiFleshButton; return true;
    case 3: value = m.DeiLumMax; return true;
    case 4: value = m.DeiLumMin; return true;
    case 5: value = m.DeiEdgeMax; return true;
    case 6: value = m.DeiEdgeMin; return true;
    case 7: value = m.DeiExposureLevel; return true;
    case 8: value = m.DeiAggressiveness; return true;
    case 9: value = m.DeiNeuFugc ? 1.0f : 0.0f; return true;
    case 10: value = m.DeiFugcWorkTotal; return true;
    case 11: value = m.DeiFugcWorkLow; return true;
    case 12: value = m.DeiFugcWorkMid; return true;
    case 13: value = m.DeiFugcWorkHigh; return true;
    case 14: value = m.DeiExpCorrLow; return true;
    case 15: value = m.DeiExpCorrMid; return true;
    case 16: value = m.DeiExpCorrHigh; return true;
    case 17: value = m.DeiScpLut; return true;
    default: return false;
  }
}

}  // namespace cn_dei

// A sum outside the 16-bit range, or not a number, must not wrap into an
// arbitrary result.
std::int16_t ColorNegativePath::deiResultOf(float sum) {
  // This test comes first because a sum that is not a number fails both comparisons below and
  // would reach the cast, which is undefined for it. In range the fraction is dropped: 12.9 gives
  // 12, -12.9 gives -12, and 40000 is held at 32767.
  if (std::isnan(sum)) return 0;
  if (sum >= 32767.0f) return 32767;
  if (sum <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(sum);
}

// Returns true at any terminal node, whatever its value; the yes or no is in decision. Example:
// node 0 tests DeiLumMax against 100 with lessEqualGoto 1 and greaterGoto 2. A metric of 120 leads
// to node 2, and if that is terminal with value 1, terminalNode is 2 and decision is true.
bool ColorNegativePath::walkDeiTree(const std::vector<OrvDecisionNode> &nodes, const OrvDeiMetricData &metrics,
                                    std::int32_t *terminalNode, bool *decision) {
  *terminalNode = -1;
  *decision = false;
  // Lives outside the loop so that a node testing no metric compares the last one read, or 0 when
  // there was none.
  float value = 0.0f;
  std::int32_t at = 0;
  // A checked tree only moves forward, so it ends within its node count;
  // anything else is refused rather than followed.
  for (std::size_t steps = 0; steps < nodes.size(); ++steps) {
    if (at < 0 || static_cast<std::size_t>(at) >= nodes.size()) return false;
    const OrvDecisionNode &node = nodes[static_cast<std::size_t>(at)];
    if (node.metric == OrvDecisionNode::kTerminal) {
      *terminalNode = at;
      *decision = node.value > 0;
      return true;
    }
    cn_dei::metricOf(node.metric, metrics, value);
    // Equality takes the lessEqual branch; a metric that is not a number takes the greater one.
    at = value <= node.threshold ? node.lessEqualGoto : node.greaterGoto;
  }
  // Reached for an empty tree or when the steps run out: two nodes pointing at each other stop
  // after two steps.
  return false;
}

void ColorNegativePath::CalcDei(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx) {
  namespace here = cn_dei;
  const char *const function = "ColorNegativePath::CalcDei";
  const char *const file = here::kCnDeiFile;
  if (!scene || ctx == nullptr) {
    error = OrvError::create(105, function, "Parameter scene or context is null.", file, 99);
    return;
  }
  OrvScene &s = *scene;
  DroskSmartPtr<OrvDeiCapability> dei;
  if ((error = pathFindCapability(s, "dei", "Dei", {function, file, 104}, dei)) != orvNoError) return;
  error = orvNoError;
  // A switched-off analysis is a success that leaves the stored results as they are.
  if (!dei->isAnalysisEnabled) return;
  DroskSmartPtr<OrvPfdCapability> pfd;
  DroskSmartPtr<OrvAstCapability> ast;
  DroskSmartPtr<OrvCitrasCapability> citras;
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  DroskSmartPtr<OrvCnaCapability> cna;
  DroskSmartPtr<OrvDraCapability> dra;
  DroskSmartPtr<OrvFleshCapability> flesh;
  DroskSmartPtr<OrvFugcCapability> fugc;
  DroskSmartPtr<OrvPnrCapability> pnr;
  DroskSmartPtr<OrvNraCapability> nra;
  DroskSmartPtr<OrvSCPLutCapability> scp;
  DroskSmartPtr<OrvToneHelperCapability> helper;
  if ((error = pathFindCapability(s, "pfd", "Pfd", {function, file, 120}, pfd)) != orvNoError ||
      (error = pathFindCapability(s, "ast", "Ast", {function, file, 121}, ast)) != orvNoError ||
      (error = pathFindCapability(s, "citras", "Citras", {function, file, 122}, citras)) != orvNoError ||
      (error = pathFindCapability(s, "contrast", "ContrastAdjust", {function, file, 123}, contrast)) != orvNoError ||
      (error = pathFindCapability(s, "cna", "Cna", {function, file, 124}, cna)) != orvNoError ||
      (error = pathFindCapability(s, "dra", "Dra", {function, file, 125}, dra)) != orvNoError ||
      (error = pathFindCapability(s, "flesh", "Flesh", {function, file, 126}, flesh)) != orvNoError ||
      (error = pathFindCapability(s, "fugc", "Fugc", {function, file, 127}, fugc)) != orvNoError ||
      (error = pathFindCapability(s, "pnr", "Pnr", {function, file, 128}, pnr)) != orvNoError ||
      (error = pathFindCapability(s, "nra", "Nra", {function, file, 129}, nra)) != orvNoError ||
      (error = pathFindCapability(s, "scpLut", "SCPLut", {function, file, 130}, scp)) != orvNoError ||
      (error = pathFindCapability(s, "toneHelper", "ToneHelper", {function, file, 131}, helper)) != orvNoError)
    return;
  // Assigns error on each call and answers whether to stop. In a chain joined by || the first
  // failure ends the chain, so a later status cannot overwrite it.
  const auto failed = [&](const OrvErrorPtr &status, std::int32_t line) {
    error = orvPropagateError(status, function, file, line);
    return status != orvNoError;
  };
  OrvDeiParams params;
  // Filled from the stored results first, so that fields not set here go back unchanged.
  auto results = std::make_unique<OrvDeiResults>();
  if (failed(dei->getParams(params), 139) || failed(dei->getResults(*results), 139)) return;

  OrvDeiMetricData metrics{};
  OrvDraResults draResults{};
  if (failed(dra->getResults(draResults), 144)) return;
  metrics.DeiLumMax = draResults.lumMax;
  metrics.DeiLumMin = draResults.lumMin;
  metrics.DeiEdgeMax = draResults.edgeMax;
  metrics.DeiEdgeMin = draResults.edgeMin;
  if (failed(flesh->getFleshAdjMagnitude(metrics.DeiFleshButton), 149)) return;
  metrics.DeiExposureLevel = ctx->balance.exposureLevel;
  if (failed(fugc->getWorkTotal(&ctx->analysisImage, ctx->balance.shifts, metrics.DeiFugcWorkTotal), 151)) return;
  OrvFugcParams fugcParams;
  auto fugcResults = std::make_unique<OrvFugcResults>();
  if (failed(fugc->getParams(fugcParams), 154) || failed(fugc->getResults(*fugcResults), 154)) return;
  metrics.DeiFugcWorkLow = fugcResults->fugcLowWork;
  metrics.DeiFugcWorkMid = fugcResults->fugcMidWork;
  metrics.DeiFugcWorkHigh = fugcResults->fugcHighWork;
  metrics.DeiExpCorrLow = fugcResults->expCorrLow;
  metrics.DeiExpCorrMid = fugcResults->expCorrMid;
  metrics.DeiExpCorrHigh = fugcResults->expCorrHigh;
  if (failed(scp->getScpLutWork(metrics.DeiScpLut), 161)) return;
  metrics.DeiNeuFugc = fugcParams.mode == OrvFugcParams::kNeutral;

  OrvErrorPtr resolved;
  // Must run before the metric below and the later comparison with the helper's level, since both
  // read the contrastAggressiveness it writes.
  resolveContrastAggressiveNess(resolved, scene, ctx);
  if (failed(resolved, 166)) return;
  // A high level counts only while the tone helper's analysis is on and the pedestal filter or
  // Citras exports; otherwise the metric is 0.
  metrics.DeiAggressiveness =
      helper->isAnalysisEnabled && ctx->contrastAggressiveness == ORV_HIGH_TONE_AGGRESSIVENESS &&
              (pfd->isExportEnabled || citras->isExportEnabled)
          ? 1
          : 0;
  if (failed(dei->setMetricData(metrics), 172)) return;

  std::int32_t terminal = -1;
  bool decision = false;
  if (!walkDeiTree(params.DecisionTree.nodes, metrics, &terminal, &decision)) {
    error = OrvError::create(1, function, "Dei decision tree does not end in a terminal node.", file, 177);
    return;
  }
  results->terminalNode = terminal;
  results->MetricData = metrics;
  // A no still records the terminal node and the metrics, but adds no values and needs no weights.
  if (!decision) {
    results->DeiResult = 0;
    error = orvPropagateError(dei->setResults(*results), function, file, 184);
    return;
  }
  const bool pnrOn = pnr->isAnalysisEnabled;
  float noise = 0.0f;
  if (failed(pnrOn ? pnr->getReductionUsed(noise) : nra->getReductionUsed(noise), 189)) return;
  float toneHelperValue = 0.0f;
  if (failed(helper->getDeiValue(toneHelperValue), 191)) return;
  OrvToneHelperResults helperResults;
  if (failed(helper->getResults(helperResults), 193)) return;
  // When the resolved level differs from the helper's own, for instance after a user's choice, the
  // value drops by 2 before weighting: 1.5 becomes -0.5.
  if (helperResults.aggressiveness != ctx->contrastAggressiveness) toneHelperValue -= 2.0f;
  float sum = 0.0f;
  // Weights are matched by name: an unmatched name adds nothing, and a name listed twice counts
  // twice. Flesh 2 at weight 3, fugc 10 at 0.5 and toneHelper -1 at 4 give 6 + 5 - 4 = 7.
  for (const OrvDeiWeight &weight : params.weights) {
    if (weight.name == "flesh") sum += metrics.DeiFleshButton * weight.weight;
    else if (weight.name == "fugc") sum += metrics.DeiFugcWorkTotal * weight.weight;
    else if (weight.name == "toneHelper") sum += toneHelperValue * weight.weight;
  }
  results->values.push_back({"flesh", metrics.DeiFleshButton});
  results->values.push_back({"fugc", metrics.DeiFugcWorkTotal});
  results->values.push_back({pnrOn ? "pnr" : "nra", noise});
  results->values.push_back({"toneHelper", toneHelperValue});
  results->DeiResult = deiResultOf(sum);
  error = orvPropagateError(dei->setResults(*results), function, file, 206);
}
