// A processing path for the engine's own tests, never linked into the
// library: the scene and order slots succeed without doing anything, so a
// test's path overrides only what it looks at.
#pragma once

#include "OrvOrder.h"
#include "OrvProcessingPath.h"
#include "OrvScene.h"
#include "orvNoError.h"

struct OrvPathDouble : OrvProcessingPath {
  OrvErrorPtr declare(DroskSmartPtr<OrvScene>) override { return orvNoError; }
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder>) override { return orvNoError; }
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene>) override { return orvNoError; }
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene>) override { return orvNoError; }
  std::list<std::string> getCapabilityNames() override { return {}; }
  std::list<std::string> getExcludableCapabilityNames() override { return {}; }
  std::list<std::string> getExcludedCapabilityNames() override { return {}; }
  std::string getFamilyName() override { return "double"; }
  std::string getVersion() override { return kVersion; }
  OrvErrorPtr initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) override {
    return orvNoError;
  }
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) override {
    matched = false;
    score = 0;
    return orvNoError;
  }
  void registerPathCapabilities(OrvRegisterName &) override {}
  OrvErrorPtr verifyImage(const OrvImageData &) override { return orvNoError; }
};
