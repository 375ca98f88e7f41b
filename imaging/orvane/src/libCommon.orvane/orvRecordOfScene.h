// Where an implementation made without a parameter record takes its
// record: the scene must belong to an order ("Scene does not belong to an
// order.", 1) and the engine's cache must exist ("Orvane cache does not
// exist.", 8); then the record of the DPI of class D that the cache holds
// under `key`, or, when it holds none, the record it already has.
#pragma once

#include <string>

#include "OrvScene.h"
#include "orvEngineState.h"
#include "orvReadCachedRecord.h"

template <class D, class Record>
OrvErrorPtr orvRecordOfScene(const OrvScenePtr &scene, const std::string &key, Record &record, const char *function,
                             const char *file) {
  if (!scene || scene->getOwningOrder() == nullptr)
    return OrvError::create(1, function, "Scene does not belong to an order.", file, __LINE__);
  if (orvEngineCache == nullptr) return OrvError::create(8, function, "Orvane cache does not exist.", file, __LINE__);
  return orvReadCachedRecord<D>(key, record);
}
