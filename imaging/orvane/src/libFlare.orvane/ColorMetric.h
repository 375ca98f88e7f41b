// An encoding of the analysis images: how an integer code value and a
// linear exposure convert into each other, with the sizes the flare and
// tone code measure distances in (one button of code values, 2.5 buttons
// a stop). Shared through counted handles.
#pragma once

#include <cstdint>
#include <string>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class ColorMetric : public DroskRefCount<DroskMutex> {
 public:
  ColorMetric(std::string name, double buttonSize, double secondStep, double thirdStep, double maxExposure,
              std::int32_t maxCodeValue, std::int32_t codeValueCount, double referenceCodeValue, double gamma,
              double auxValue, double contrast);
  ColorMetric(const ColorMetric &) = delete;
  ColorMetric &operator=(const ColorMetric &) = delete;
  virtual ~ColorMetric();

  virtual const std::string &name() const { return name_; }
  virtual double buttonSize() const { return buttonSize_; }
  virtual double secondStep() const { return secondStep_; }
  virtual double thirdStep() const { return thirdStep_; }
  virtual void steps(double &button, double &second, double &third) const;
  virtual double codeValuesPerStop() const { return buttonSize_ * 2.5; }
  virtual double maxExposure() const { return maxExposure_; }
  virtual std::int32_t maxCodeValue() const { return maxCodeValue_; }
  virtual std::int32_t codeValueCount() const { return codeValueCount_; }
  virtual double referenceCodeValue() const { return referenceCodeValue_; }
  // Exposure to an integer code value, and back.
  virtual std::int32_t toCodeValue(double exposure) const = 0;
  virtual double toExposure(std::int32_t codeValue) const = 0;
  virtual double gamma() const { return gamma_; }
  virtual double auxValue() const { return auxValue_; }
  virtual double contrast() const { return contrast_; }

 protected:
  // Truncates toward zero, held to the 32-bit range (NaN gives 0), so that
  // no exposure far outside the encoding overflows.
  static std::int32_t truncated(double value);

 private:
  std::string name_;
  double buttonSize_;
  double secondStep_;
  double thirdStep_;
  double maxExposure_;
  std::int32_t maxCodeValue_;
  std::int32_t codeValueCount_;
  double referenceCodeValue_;
  double gamma_;
  double auxValue_;
  double contrast_;
};

using ColorMetricPtr = DroskSmartPtr<ColorMetric>;
