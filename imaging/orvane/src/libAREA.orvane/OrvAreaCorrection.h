// One pair of red eyes that an AREA analysis found in a skin region, to be
// turned into defect records when the capability exports. The body is
// made by the constructor; a correction without one stands for a failed
// allocation.
#pragma once

#include <memory>
#include <ostream>

#include "DroskSmartPtr.h"
#include "OrvAreaCorrectionImpl.h"
#include "OrvObject.h"

class OrvAreaCorrection : public OrvObject {
 public:
  OrvAreaCorrection();
  OrvAreaCorrection(const OrvAreaCorrection &) = delete;
  OrvAreaCorrection &operator=(const OrvAreaCorrection &) = delete;
  ~OrvAreaCorrection() override = default;

  OrvAreaCorrectionImpl *impl() const { return body.get(); }
  bool hasImpl() const { return body != nullptr; }
  bool isAutomatic() const { return body->automatic != 0; }
  bool isCancelled() const { return body->cancelled != 0; }
  const RE_Correct<std::int16_t> &leftCorrector() const { return body->leftCorrector; }
  const RE_Correct<std::int16_t> &rightCorrector() const { return body->rightCorrector; }
  OrvErrorPtr getAutomaticIsCanceled(bool &left, bool &right) const { return body->getAutomaticIsCanceled(left, right); }
  OrvErrorPtr getAutomaticCorrectionLevels(float &left, float &right) const {
    return body->getAutomaticCorrectionLevels(left, right);
  }
  double getFacePrescale() const { return body->facePrescale; }
  std::ostream &print(std::ostream &stream) const { return body->print(stream); }

 private:
  std::unique_ptr<OrvAreaCorrectionImpl> body;
};

using OrvAreaCorrectionPtr = DroskSmartPtr<OrvAreaCorrection>;
