/*
 * Scores a scene context by running the same key look-up for the source type and then for the
 * metric, adding up what fits. Once cleared, `matched` is not set again, so the second look-up
 * cannot repair a miss in the first.
 */
#include "orvMatchSceneContext.h"

#include <algorithm>

#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_match_scene_context {

// Whether the key is present with one of the values; a context that is
// missing altogether holds no key.
OrvErrorPtr fits(const DroskSmartPtr<OrvSceneContext> &context, const char *key,
                 std::initializer_list<std::int32_t> accepted, const OrvMatchRule &rule, bool &fit) {
  // Cleared first, so that a missing context or a failed read counts as a miss.
  fit = false;
  if (context.isNull()) return orvNoError;
  std::int32_t value = 0;
  void *buffer = &value;
  const OrvErrorPtr error = context->find(key, &buffer, sizeof value, true);
  if (error != orvNoError)
    return rule.function != nullptr ? orvPropagateError(error, rule.function, rule.file, rule.line) : error;
  // The null test matters: `value` starts at 0, which a list accepting 0 would otherwise take for
  // a stored entry.
  fit = buffer != nullptr && std::find(accepted.begin(), accepted.end(), value) != accepted.end();
  return orvNoError;
}

}  // namespace orv_match_scene_context

OrvErrorPtr orvMatchSceneContext(const DroskSmartPtr<OrvSceneContext> &sceneContext,
                                 std::initializer_list<std::int32_t> sourceTypes,
                                 std::initializer_list<std::int32_t> metrics, const OrvMatchRule &rule, bool &matched,
                                 std::int32_t &score) {
  using orv_match_scene_context::fits;
  matched = true;
  score = 0;
  bool fit = false;
  const OrvErrorPtr sourceRead = fits(sceneContext, "sourceType", sourceTypes, rule, fit);
  if (fit)
    ++score;
  else
    matched = false;
  if (sourceRead != orvNoError && !rule.readsMetricAfterFailedSourceType) return sourceRead;
  const OrvErrorPtr metricRead = fits(sceneContext, "metric", metrics, rule, fit);
  // With a weight of 10, two fits score 1 + 10 + 1 = 12, and a source type alone scores 11 with
  // `matched` false.
  score += rule.metricWeight;
  if (fit)
    ++score;
  else
    matched = false;
  // A source type failure that the rule let pass is not returned; it shows only in `matched`.
  return metricRead;
}

OrvErrorPtr orvMatchNothing(bool &matched, std::int32_t &score) {
  matched = false;
  score = 0;
  return orvNoError;
}
