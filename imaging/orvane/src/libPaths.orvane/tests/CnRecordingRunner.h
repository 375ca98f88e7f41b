// A step runner for the colour-negative paths' checks: it records every
// step the path asks for (name, and its detail in brackets), runs the
// engine-side steps for real (analysis-image check, copy, image check,
// clip, context, pack) and stands in for the capability work with "no
// error". A step can be made to fail, or throw, at its n-th call.
#pragma once

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cnStepRunner.h"
#include "orvNoError.h"

namespace cn_testing {

class CnRecordingRunner : public CnStepRunner {
 public:
  OrvErrorPtr run(const CnStep &step, const std::function<OrvErrorPtr()> &body) override {
    const std::string entry = step.detail.empty() ? step.name : std::string(step.name) + "[" + step.detail + "]";
    trace.push_back(entry);
    if (entry == failing && ++failingSeen == failingAt) {
      if (throws) throw std::runtime_error("step broke");
      return OrvError::create(1, "CnRecordingRunner::run", "injected failure", "CnRecordingRunner", 1);
    }
    return real.count(step.name) != 0 ? body() : orvNoError;
  }

  // The trace entries with this name (detail included or not).
  std::size_t count(const std::string &name) const {
    return static_cast<std::size_t>(std::count_if(trace.begin(), trace.end(), [&](const std::string &entry) {
      return entry == name || entry.rfind(name + "[", 0) == 0;
    }));
  }
  // Makes the n-th (from 1) call of `entry` fail with code 1, or throw.
  void failAt(const std::string &entry, int nth, bool throwing = false) {
    failing = entry;
    failingAt = nth;
    failingSeen = 0;
    throws = throwing;
  }

  std::vector<std::string> trace;
  std::set<std::string> real{"opuCheckAnalysisImage",  "getImage",         "copyToBandInterleaved",
                             "copyToPixelInterleaved", "verifyImage",      "clip",
                             "getCnContext",           "opuInitParamPack", "setParameterPack"};

 private:
  std::string failing;
  int failingAt = 0;
  int failingSeen = 0;
  bool throws = false;
};

}  // namespace cn_testing
