// How a path with a match of its own scores a scene's context: `matched`
// starts true and `score` 0; the 4-byte "sourceType" then "metric" (exact
// size) each add 1 when present and accepted and clear `matched`
// otherwise. Only a failed read is an error: it also clears `matched`.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "OrvSceneContext.h"

struct OrvMatchRule {
  // Added to the score by the metric key whether it fits or not.
  std::int32_t metricWeight;
  // Whether the metric is still read after the source type could not be
  // (the result is then the metric read's); otherwise that failure ends
  // the match.
  bool readsMetricAfterFailedSourceType;
  // The context a failed read gains; null adds none.
  const char *function;
  const char *file;
  std::int32_t line;
};

OrvErrorPtr orvMatchSceneContext(const DroskSmartPtr<OrvSceneContext> &sceneContext,
                                 std::initializer_list<std::int32_t> sourceTypes,
                                 std::initializer_list<std::int32_t> metrics, const OrvMatchRule &rule, bool &matched,
                                 std::int32_t &score);

// The match of the paths that never fit a scene: `matched` false, `score`
// 0, nothing read.
OrvErrorPtr orvMatchNothing(bool &matched, std::int32_t &score);
