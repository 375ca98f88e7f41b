// The iris results of an eye pair as the corrector uses them: the trim
// class of the eye being corrected and its iris and pupil circles, which
// may limit the defect mask. The iris analysis provides it; the corrector
// moves the circles into its window once and then only asks where a pixel
// lies.
#pragma once

#include <cstdint>

class RE_IrisLimit {
 public:
  // Trim classes.
  static constexpr std::int32_t kNoLimit = 0;
  static constexpr std::int32_t kSkipEye = 2;
  static constexpr std::int32_t kLimitToIris = 10;
  static constexpr std::int32_t kLimitToPupil = 11;

  virtual ~RE_IrisLimit() = default;

  virtual std::int32_t Current_Trim_Class() const = 0;
  // Both circles of the current eye moved by (dx, dy).
  virtual void Translate_Current_Circles(double dx, double dy) = 0;
  // -1 for a circle whose radius is undefined.
  virtual double Current_Pupil_Radius() const = 0;
  // Same centre, the given radius.
  virtual void Set_Current_Pupil_Radius(double radius) = 0;
  // 1 inside, 0 on the circle, -1 outside.
  virtual int Classify_Current_Iris(double x, double y) const = 0;
  virtual int Classify_Current_Pupil(double x, double y) const = 0;
};
