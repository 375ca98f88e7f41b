// The two-dimensional coordinate space that images live in: dimension 0 is
// the image axis "x", dimension 1 "y" (both ImaXyDimension, in one unit).
// Entry i of the space is the pair (resolution i of x, resolution i of y);
// one entry is the selected resolution, which fixes the pixel grid that
// conversions to and from pixels use.
//
// A pixel space is width x height pixels with exactly one entry, always
// selected. A relative space (width-relative, height-relative, normalized)
// has no entries. Arbitrary and physical spaces hold any entries, each half
// fixed (a pixel count and a rate) or arbitrary (any pixel count).
//
// The space's code lives in several files by concern: construction, entries
// and geometry here; selection, span and range conversion, the text form
// and derived spaces in the files named after them.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "ImaCoordSpace.h"
#include "ImaXyDimension.h"

// Flags of findBestResolution.
enum ImaResolutionFlags : std::uint32_t {
  IMA_RES_ACCEPT_SMALLER = 1,
  IMA_RES_ACCEPT_LARGER = 2,
  IMA_RES_FIXED_ONLY = 8,
};

class ImaXyCoordSpace : public ImaCoordSpace {
 public:
  struct Resolution {
    ImaResolution x;
    ImaResolution y;
  };

  // A pixel space; ImaError 407 or 408 for a zero width or height.
  ImaXyCoordSpace(std::uint32_t width, std::uint32_t height);
  // A space of that world size, without entries (a pixel space for pixel
  // sizes, rounded half up).
  ImaXyCoordSpace(const ImaValue &width, const ImaValue &height);
  // Width and height 1.0 in the unit (the relative widths in a relative
  // unit; 1 x 1 pixel).
  explicit ImaXyCoordSpace(std::int32_t unit);
  // A space whose one entry, selected, is the resolution.
  explicit ImaXyCoordSpace(const Resolution &resolution);
  ~ImaXyCoordSpace() override;

  ImaCoordSpace *clone() const override;
  // ImaXyCoordSpace[w=<x width>, h=<y width>, <entries>: sel=<selection>]
  void print(std::ostream &stream) const override;
  void convertDimension(std::uint32_t i, std::int32_t unit) override;
  void convertAll(std::int32_t unit) override;
  void scaleDimension(std::uint32_t i, double factor) override;
  void scaleAll(double factor) override;
  void translateDimension(std::uint32_t i, const ImaValue &offset) override;
  // x and y cannot be replaced (ImaError 9).
  void replaceDimension(std::uint32_t i, const ImaDimension &dimension) override;
  void replaceDimension(const ImaDimension &dimension) override;

  virtual ImaXyCoordSpace *cloneXy() const;
  virtual void convertXyUnit(std::int32_t unit);
  virtual void scaleDimension(std::uint32_t i, double factor, bool keepDpu);
  // keepDpu keeps each fixed entry's rate and recomputes its pixel count;
  // otherwise the pixel counts stay and the rates follow. A pixel space
  // always keeps the rate.
  virtual void scale(double factor, bool keepDpu);
  // Scale origin and width (a negative factor mirrors the extent).
  virtual void scaleX(double factor, bool keepDpu);
  virtual void scaleY(double factor, bool keepDpu);
  virtual void scaleXy(double factor, bool keepDpu);
  // Scale the width only, keeping the origin.
  virtual void scaleWidth(double factor, bool keepDpu);
  virtual void scaleHeight(double factor, bool keepDpu);
  virtual void scaleWidthHeight(double factor, bool keepDpu);
  // x and y exchange their extents, entries and selection halves.
  virtual void swapXy();
  using ImaCoordSpace::scale;

  // ---- queries ----
  std::int32_t getUnit() const { return xDimension().getUnit(); }
  bool isPixelSpace() const { return getUnit() == IMA_UNIT_PIXEL; }
  bool isRelativeSpace() const { return isRelativeUnit(getUnit()); }
  const ImaXyDimension &xDimension() const { return xyDimension(0); }
  const ImaXyDimension &yDimension() const { return xyDimension(1); }
  std::uint32_t numResolutions() const { return xDimension().numResolutions(); }
  void getResolutionPixels(std::uint32_t i, std::uint32_t &width, std::uint32_t &height) const;
  Resolution getResolution(std::uint32_t i) const;
  const Resolution &getSelectedResolution() const { return selected; }
  bool hasSelectedResolution() const { return !selected.x.isArbitrary() && !selected.y.isArbitrary(); }
  ImaResolution specifyX(const ImaResolution &half) const { return xDimension().specify(half); }
  ImaResolution specifyY(const ImaResolution &half) const { return yDimension().specify(half); }
  void checkResolutionsModifiable() const;
  void checkResolutionIndex(std::uint32_t i) const;

  // ---- entries ----
  void addResolution(std::uint32_t width, std::uint32_t height);
  // The y half is completed first, so an entry either dimension refuses
  // leaves both lists as they were.
  void addResolution(const Resolution &resolution);
  void replaceResolution(std::uint32_t i, std::uint32_t width, std::uint32_t height);
  void removeResolution(std::uint32_t i);
  void clearResolutions();
  // A pixel space keeps its selection.
  void clearSelectedResolution();
  // A negative sy stands for sx.
  void scaleResolutions(double sx, double sy);
  // Keeps the entries the other space also supports; a null space removes
  // them all (ImaError 600 when a pixel space would lose its entry).
  void intersectResolutions(const ImaXyCoordSpace *other);

  // ---- geometry; axis 0 is x, 1 is y ----
  void setSize(std::uint32_t axis, const ImaValue &length, bool keepDpu);
  // A pixel position means the centre of that pixel; a pixel space keeps
  // its origin at 0.
  void setOrigin(std::uint32_t axis, const ImaValue &position);

  // ---- selection ----
  bool findBestResolution(Resolution &result, std::uint32_t width, std::uint32_t height, std::uint32_t flags) const;
  void selectResolutionByPixels(std::uint32_t width, std::uint32_t height);
  void selectResolution(const Resolution &resolution);
  void selectDefaultResolution();
  bool isResolutionSupported(std::uint32_t width, std::uint32_t height) const;
  bool isResolutionSupported(const Resolution &resolution) const;
  bool supportsArbitraryResolution() const;
  // 0 stands for any pixel count along that axis.
  void getMaxResolution(std::uint32_t &width, std::uint32_t &height) const;
  // The pixel size of the largest resolution, as getMaxResolution gives
  // it; ImaError 410 without resolutions, the out-parameters then as they
  // were.
  void getFullResolutionPixels(std::uint32_t &width, std::uint32_t &height) const {
    std::uint32_t largestWidth = 0, largestHeight = 0;
    getMaxResolution(largestWidth, largestHeight);
    width = largestWidth;
    height = largestHeight;
  }
  bool isCompatibleWith(const ImaXyCoordSpace &other) const;
  void respecifySelectedX(bool keepDpu) { respecifySelected(0, keepDpu); }
  void respecifySelectedY(bool keepDpu) { respecifySelected(1, keepDpu); }
  void scaleSelection(double sx, double sy, bool scalePixels);

  // ---- span and range conversion; the space never changes ----
  void pixelsToUnitsX(double &value) const { pixelsToUnits(0, value); }
  void pixelsToUnitsY(double &value) const { pixelsToUnits(1, value); }
  void pixelRangeToUnitsX(std::uint32_t start, std::uint32_t count, double &min, double &width, bool centre) const {
    pixelRangeToUnits(0, start, count, min, width, centre);
  }
  void pixelRangeToUnitsY(std::uint32_t start, std::uint32_t count, double &min, double &width, bool centre) const {
    pixelRangeToUnits(1, start, count, min, width, centre);
  }
  ImaValue convertHorizontalSpan(const ImaValue &span, std::int32_t unit, bool floorPixels = false) const {
    return convertSpan(0, span, unit, floorPixels);
  }
  ImaValue convertVerticalSpan(const ImaValue &span, std::int32_t unit, bool floorPixels = false) const {
    return convertSpan(1, span, unit, floorPixels);
  }
  ImaValueRange convertHorizontalRange(const ImaValueRange &range, std::int32_t unit, bool roundPixels) const {
    return convertRange(0, range, unit, roundPixels);
  }
  ImaValueRange convertVerticalRange(const ImaValueRange &range, std::int32_t unit, bool roundPixels) const {
    return convertRange(1, range, unit, roundPixels);
  }
  // The same conversions under their other names.
  ImaValue horizontalSpanToPixels(const ImaValue &span, std::int32_t unit, bool floorPixels = false) const {
    return convertSpan(0, span, unit, floorPixels);
  }
  ImaValue verticalSpanToPixels(const ImaValue &span, std::int32_t unit, bool floorPixels = false) const {
    return convertSpan(1, span, unit, floorPixels);
  }
  ImaValueRange horizontalRangeToPixels(const ImaValueRange &range, std::int32_t unit, bool discrete) const {
    return convertRange(0, range, unit, discrete);
  }
  ImaValueRange verticalRangeToPixels(const ImaValueRange &range, std::int32_t unit, bool discrete) const {
    return convertRange(1, range, unit, discrete);
  }

  // ---- text form ----
  // ImaXyCoordSpace::Resolution[<x pixels>,<y pixels>:<x rate>,<y rate>/<unit>]
  static void writeResolution(std::ostream &stream, const Resolution &resolution);
  // ImaError 13 (stream left bad) for a malformed entry.
  static void readResolution(std::istream &stream, Resolution &resolution);
  // The space takes what the text describes, origin at 0; it is changed
  // only when the whole text has been read.
  static void readCoordSpace(std::istream &stream, ImaXyCoordSpace &space);
  // "NULL" empties the pointer; any other text is read into a new space.
  static void readCoordSpacePointer(std::istream &stream, ConstDroskSmartPtr<ImaXyCoordSpace> &space);

  // ---- derived spaces; this space never changes ----
  ConstDroskSmartPtr<ImaXyCoordSpace> copyWithoutResolutions() const;
  ConstDroskSmartPtr<ImaXyCoordSpace> newSpaceWithSize(const ImaValue &width, const ImaValue &height,
                                                       bool keepDpu) const;
  ConstDroskSmartPtr<ImaXyCoordSpace> newSpaceKeepingDpu(const ImaValue &width, const ImaValue &height) const;
  // ImaError 128 between pixel spaces of different sizes.
  ConstDroskSmartPtr<ImaXyCoordSpace> newSpaceKeepingPixels(const ImaValue &width, const ImaValue &height) const;
  ConstDroskSmartPtr<ImaXyCoordSpace> newSpaceWithoutResolutions(const ImaValue &width, const ImaValue &height) const;

 private:
  DroskSmartPtr<ImaXyCoordSpace> spaceWithSize(const ImaValue &width, const ImaValue &height, bool keepDpu) const;
  // A space sharing the other's dimension list and selection.
  ImaXyCoordSpace(const ImaXyCoordSpace &other);
  void buildPixelSpace(std::uint32_t width, std::uint32_t height);
  const ImaXyDimension &xyDimension(std::uint32_t axis) const;
  ImaXyDimension &changeableXy(std::uint32_t axis);
  // x or y becomes the dimension (owned by the space from then on).
  void replaceXy(std::uint32_t axis, ImaXyDimension *dimension);
  void scaleAxis(std::uint32_t axis, double factor, bool keepDpu, bool originToo);
  void respecifySelected(std::uint32_t axis, bool keepDpu);
  void reselectOrClear();
  ImaResolution &selectedHalf(std::uint32_t axis) { return axis == 0 ? selected.x : selected.y; }
  const ImaResolution &selectedHalf(std::uint32_t axis) const { return axis == 0 ? selected.x : selected.y; }
  // A length in the unit as a number in the space's unit, for setSize and
  // setOrigin.
  double lengthInSpaceUnit(std::uint32_t axis, const ImaValue &length) const;

  // The conversions, once for both axes.
  struct AxisRate {
    double rate;
    std::uint32_t pixels;
  };
  AxisRate axisRate(std::uint32_t axis, const char *what) const;
  void pixelsToUnits(std::uint32_t axis, double &value) const;
  void pixelRangeToUnits(std::uint32_t axis, double start, double count, double &min, double &width,
                         bool centre) const;
  ImaValue convertSpan(std::uint32_t axis, const ImaValue &span, std::int32_t unit, bool floorPixels) const;
  ImaValueRange convertRange(std::uint32_t axis, const ImaValueRange &range, std::int32_t unit,
                             bool roundPixels) const;

  Resolution selected;
};

