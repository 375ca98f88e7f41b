// An image axis: a dimension with the list of resolutions it can be
// sampled at. A pixel axis always holds exactly one resolution, 1 dot per
// pixel with as many samples as its width; a relative axis holds none.
// When the extent changes the list follows it, keeping either each
// resolution's rate (its sample count is recomputed) or its sample count
// (its rate is recomputed). Every change either completes or leaves the
// axis and its list as they were.
#pragma once

#include <vector>

#include "ImaDimension.h"
#include "ImaResolution.h"

class ImaXyDimension : public ImaDimension {
 public:
  ImaXyDimension(const std::string &name, std::uint32_t n);
  ImaXyDimension(const std::string &name, const ImaValue &width);
  ImaXyDimension(const std::string &name, const ImaValue &origin, const ImaValue &width, std::int32_t kind);
  // With one resolution: for pixels it must be 1 dot per pixel (or as many
  // samples as the width); relative axes take none.
  ImaXyDimension(const std::string &name, const ImaValue &origin, const ImaValue &width,
                 const ImaResolution &resolution, std::int32_t kind);
  ImaXyDimension(const ImaXyDimension &other) = default;
  ImaXyDimension &operator=(const ImaXyDimension &other) = default;
  ~ImaXyDimension() override;

  ImaXyDimension *clone() const override;
  void convertTo(std::int32_t unit) override;
  // The forms without keepRates keep the sample counts (a pixel axis always
  // keeps the rate).
  void setWidth(const ImaValue &width) override;
  void setExtent(const ImaValueRange &extent) override;
  void scale(double factor) override;
  virtual void setWidth(const ImaValue &width, bool keepRates);
  virtual void setExtent(const ImaValueRange &extent, bool keepRates);
  virtual void scale(double factor, bool keepRates);

  // The resolution completed for this axis: the rate from a sample count,
  // or the sample count (rounded half up) from a rate.
  ImaResolution specify(const ImaResolution &resolution) const;
  std::uint32_t numResolutions() const { return static_cast<std::uint32_t>(resolutions.size()); }
  const ImaResolution &resolution(std::uint32_t i) const;
  void addResolution(const ImaResolution &resolution);
  void replaceResolution(std::uint32_t i, const ImaResolution &resolution);
  void removeResolution(std::uint32_t i);
  void clearResolutions();
  // Multiplies the sample counts (rounding down), recomputing the rates;
  // a pixel axis scales its width instead.
  void scalePixels(double factor);

 private:
  template <class Change>
  void changeWhole(Change change);
  void checkIndex(std::uint32_t i, const char *caller) const;
  void keepInStep(bool keepRates);
  void applyRelativeRule();
  void setPixelResolution();

  std::vector<ImaResolution> resolutions;
};
