/*
 * Ties the implementation's lifetime to its facade and supplies the default invalidation and
 * reset.
 */
#include "OrvCapability.h"

#include "orvNoError.h"

OrvCapability::OrvCapability() = default;

OrvCapability::~OrvCapability() {
  delete impl;
  impl = nullptr;
}

OrvErrorPtr OrvCapability::invalidateAnalysis() {
  isAnalysisComplete = false;
  return orvNoError;
}

OrvErrorPtr OrvCapability::resetAdjustments() { return orvNoError; }
