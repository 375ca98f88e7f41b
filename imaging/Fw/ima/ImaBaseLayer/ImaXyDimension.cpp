#include "ImaXyDimension.h"

#include <cmath>

#include "ImaError.h"
#include "imaDecimalText.h"
#include "imaNumberText.h"

namespace ima_xy_dimension {

constexpr const char *kSource = "ImaXyDimension";

[[noreturn]] void raise(std::uint32_t code, const std::string &text, std::int32_t line) {
  throw ImaError(code, text, kSource, line);
}

// The width of a relative axis: 1.0 along the axes the unit measures.
double relativeWidth(const std::string &name, std::int32_t unit) {
  const bool x = name == "x", y = name == "y";
  if (unit == IMA_UNIT_WIDTH_RELATIVE) return x ? 1.0 : 0.0;
  if (unit == IMA_UNIT_HEIGHT_RELATIVE) return y ? 1.0 : 0.0;
  return x || y ? 1.0 : 0.0;
}

}  // namespace ima_xy_dimension

ImaXyDimension::ImaXyDimension(const std::string &name_, std::uint32_t n) : ImaDimension(name_, n) {
  setPixelResolution();
}

ImaXyDimension::ImaXyDimension(const std::string &name_, const ImaValue &width) : ImaDimension(name_, width) {
  applyRelativeRule();
  if (isPixel()) setPixelResolution();
}

ImaXyDimension::ImaXyDimension(const std::string &name_, const ImaValue &origin, const ImaValue &width,
                               std::int32_t kind)
    : ImaDimension(name_, origin, width, kind) {
  applyRelativeRule();
  if (isPixel()) setPixelResolution();
}

ImaXyDimension::ImaXyDimension(const std::string &name_, const ImaValue &origin, const ImaValue &width,
                               const ImaResolution &r, std::int32_t kind)
    : ImaDimension(name_, origin, width, kind) {
  if (isPixel()) {
    const bool fits = r.samples != 0 ? r.samples == getWidth().number : r.dotsPerUnit == 1.0;
    if (!fits)
      ima_xy_dimension::raise(312, "Cannot construct ImaXyDimension with pixel based coords and resolution != 1.0 dpu",
                              __LINE__);
    setPixelResolution();
  } else if (isRelative()) {
    ima_xy_dimension::raise(
        312, "Cannot construct ImaXyDimension based on relative unit of measure AND define resolution information",
        __LINE__);
  } else {
    resolutions.push_back(specify(r));
  }
}

ImaXyDimension::~ImaXyDimension() = default;

ImaXyDimension *ImaXyDimension::clone() const { return new ImaXyDimension(*this); }

template <class Change>
void ImaXyDimension::changeWhole(Change change) {
  const ImaXyDimension before(*this);
  try {
    change();
  } catch (...) {
    *this = before;
    throw;
  }
}

void ImaXyDimension::applyRelativeRule() {
  if (!isRelative()) return;
  const std::int32_t unit = getUnit();
  extent = ImaValueRange(ImaValue(0, unit), ImaValue(ima_xy_dimension::relativeWidth(name, unit), unit));
}

void ImaXyDimension::setPixelResolution() {
  resolutions.clear();
  resolutions.push_back(specify(ImaResolution(1.0, IMA_UNIT_PIXEL)));
}

ImaResolution ImaXyDimension::specify(const ImaResolution &r) const {
  const double w = getWidth().number;
  const std::int32_t u = getUnit();
  if (w == 0)
    ima_xy_dimension::raise(312,
                            "Cannot call ImaXyDimension::specify( ) for dimension " + name +
                                " where unit of measure is \"" + unitName(u) + "\"",
                            __LINE__);
  if (r.samples != 0 && r.dotsPerUnit == 0) return ImaResolution(r.samples / w, u, r.samples);
  if (r.isArbitrary()) return r;
  const double d = r.convert(u);
  const double n = std::floor(w * d - 0.5) + 1;
  if (n > 0) return ImaResolution(d, u, static_cast<std::uint32_t>(n));
  ima_xy_dimension::raise(405,
                          "Specified sampling rate is too low given image extent information -- no samples"
                          "\nDimension width =" + imaDecimalText(w) + unitName(u) + "\nInput res=" +
                              imaDecimalText(r.dotsPerUnit) + "Dots Per " + unitName(r.unit) + "\nConverted Res=" +
                              imaDecimalText(d) + "Dots Per " + unitName(u) + "\nComputed Samples=" +
                              std::to_string(static_cast<long long>(n)),
                          __LINE__);
}

void ImaXyDimension::checkIndex(std::uint32_t i, const char *caller) const {
  if (i >= numResolutions())
    ima_xy_dimension::raise(7,
                            "index value " + std::to_string(i) + " passed to ImaXyDimension::" + caller +
                                "(), but object has only " + std::to_string(numResolutions()) + " resolution entries",
                            __LINE__);
}

const ImaResolution &ImaXyDimension::resolution(std::uint32_t i) const {
  checkIndex(i, "resolution");
  return resolutions[i];
}

void ImaXyDimension::addResolution(const ImaResolution &r) {
  const bool pixelAllowed = resolutions.empty() && r.dotsPerUnit == 1.0 && r.unit == IMA_UNIT_PIXEL;
  refuseIf(isRelative() || (isPixel() && !pixelAllowed), "Cannot add resolution to dimension object defined in units of",
           __LINE__);
  resolutions.push_back(r.isArbitrary() ? r : specify(r));
}

void ImaXyDimension::replaceResolution(std::uint32_t i, const ImaResolution &r) {
  refuseIf(isPixel() || isRelative(), "Cannot replace resolution in dimension object defined in units of", __LINE__);
  checkIndex(i, "replaceResolution");
  resolutions[i] = r.isArbitrary() ? r : specify(r);
}

void ImaXyDimension::removeResolution(std::uint32_t i) {
  refuseIf(isPixel() || isRelative(), "Cannot remove resolution from dimension object defined in units of", __LINE__);
  checkIndex(i, "removeResolution");
  resolutions.erase(resolutions.begin() + i);
}

void ImaXyDimension::clearResolutions() {
  refuseIf(isPixel() && !resolutions.empty(), "Cannot clear resolution info from dimension object defined in units of",
           __LINE__);
  resolutions.clear();
}

// Rates kept: the sample counts follow the new width. Counts kept: the
// rates follow it (a pixel axis always keeps its rate).
void ImaXyDimension::keepInStep(bool keepRates) {
  const bool rates = keepRates || isPixel();
  for (ImaResolution &r : resolutions) {
    if (r.isArbitrary()) continue;
    if (rates) {
      r.samples = 0;
    } else {
      r.dotsPerUnit = 0;
      r.unit = 0;
    }
    r = specify(r);
  }
}

void ImaXyDimension::setWidth(const ImaValue &width) { setWidth(width, false); }

void ImaXyDimension::setExtent(const ImaValueRange &range) { setExtent(range, false); }

void ImaXyDimension::scale(double factor) { scale(factor, false); }

void ImaXyDimension::setWidth(const ImaValue &width, bool keepRates) {
  changeWhole([&] {
    ImaDimension::setWidth(width);
    keepInStep(keepRates);
  });
}

void ImaXyDimension::setExtent(const ImaValueRange &range, bool keepRates) {
  setWidth(range.getWidth(), keepRates);
  if (!isPixel()) setOrigin(range.getMin());
}

void ImaXyDimension::scale(double factor, bool keepRates) {
  changeWhole([&] {
    ImaDimension::scale(factor);
    keepInStep(keepRates);
  });
}

void ImaXyDimension::convertTo(std::int32_t unit) {
  changeWhole([&] {
    ImaDimension::convertTo(unit);
    if (unit == IMA_UNIT_PIXEL) {
      setPixelResolution();
    } else if (isRelativeUnit(unit)) {
      applyRelativeRule();
      resolutions.clear();
    } else {
      keepInStep(false);
    }
  });
}

void ImaXyDimension::scalePixels(double factor) {
  if (factor <= 0) ima_xy_dimension::raise(310, "Cannot scale number of pixels by " + imaNumberText(factor), __LINE__);
  if (isPixel()) {
    scale(factor);
    return;
  }
  std::vector<ImaResolution> scaled(resolutions);
  for (ImaResolution &r : scaled) {
    if (r.isArbitrary()) continue;
    const double n = std::floor(factor * r.samples);
    if (n <= 0)
      ima_xy_dimension::raise(405,
                              "scaling pixel value " + std::to_string(r.samples) + " by scale factor " +
                                  imaNumberText(factor) + " results in zero pixels",
                              __LINE__);
    r.samples = static_cast<std::uint32_t>(n);
    r.dotsPerUnit = r.samples / getWidth().number;
  }
  resolutions = scaled;
}
