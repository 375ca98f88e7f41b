// How an implementation starts from the parameter file the cache holds
// under a fixed key: the record of a DPI of class D, or, when the cache
// holds no such key, the record it already has, without an error.
#pragma once

#include <string>

#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvNoError.h"

template <class D, class Record>
OrvErrorPtr orvReadCachedRecord(const std::string &key, Record &record) {
  OrvCacheToken token = OrvInvalidToken;
  if (OrvErrorPtr error = orvEngineCache->lookup(token, key); error != orvNoError) return error;
  if (token == OrvInvalidToken) return orvNoError;
  D dpi;
  if (OrvErrorPtr error = orvEngineCache->getByKey(key, dpi); error != orvNoError) return error;
  record = dpi.params;
  return orvNoError;
}
