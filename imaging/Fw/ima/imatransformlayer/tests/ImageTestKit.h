// A kernel that paints a known pattern and a container that records what a
// tiled image asks of it: the fixtures of the tiled-image suites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaContainerBase.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaSimpleDataOrg.h"

namespace image_test_kit {

// The sample at image pixel (x, y) of band b.
inline std::uint8_t pattern(std::int32_t x, std::int32_t y, std::int32_t b) {
  return static_cast<std::uint8_t>(x * 3 + y * 7 + b * 11);
}

// Writes the pattern into the buffer's rectangle, at the buffer's own
// addressing.
inline void paint(ImaRectBuffer &buffer) {
  const ImaRect &r = buffer.getRect();
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
  std::uint8_t *data = buffer.data();
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < org.numBands; ++b) data[org.offsetOf(x, y, b)] = pattern(r.x + x, r.y + y, b);
}

// How many samples of the buffer differ from expected(x, y, band), at
// image positions.
template <class Expected>
int mismatches(ImaRectBuffer &buffer, Expected expected) {
  const ImaRect &r = buffer.getRect();
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
  const std::uint8_t *data = buffer.data();
  int wrong = 0;
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < org.numBands; ++b)
        if (data[org.offsetOf(x, y, b)] != expected(r.x + x, r.y + y, b)) ++wrong;
  return wrong;
}

// How many samples of the buffer differ from the pattern.
inline int patternMismatches(ImaRectBuffer &buffer) { return mismatches(buffer, pattern); }

// Describes a width x height output with the preferred tile and origin it
// is given, accepts other tile sizes unless told not to, and paints.
class PatternOp : public ImaImageOp {
 public:
  PatternOp(std::int32_t w, std::int32_t h, ImaRect preferred, bool acceptsResized = true)
      : width(w), height(h), tile(preferred), acceptsOthers(acceptsResized) {}
  bool outputInfo(ImaOutputInfo &info, int) override {
    if (bad) {
      info.setError(ImaError(5, "no pattern today", "PatternOp", 1));
      return false;
    }
    info.setSize(width, height);
    info.setNumBands(2);
    info.setRect(tile);
    return true;
  }
  void genRect(ImaRectBuffer &buffer, int) override {
    if (throwOther) throw 42;
    generated.push_back(buffer.getRect());
    paint(buffer);
  }
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override {
    return acceptsOthers ? ImaImageOp::acceptsDataOrg(org, n) : (org.width == tile.width && org.height == tile.height);
  }

  std::int32_t width, height;
  ImaRect tile;
  bool acceptsOthers;
  bool bad = false;
  bool throwOther = false;
  std::vector<ImaRect> generated;
};

// Answers for an image as a transform without kernel would: paints tiles
// and rectangles itself, and counts the work reported.
class RecordingContainer : public ImaContainerBase {
 public:
  DroskSmartPtr<ImaTile> createTile(Ima2DImage &image, std::int32_t column, std::int32_t row) override {
    DroskSmartPtr<ImaTile> tile(new ImaTile(*image.dataOrg(), ImaTileId(column, row)));
    image.insertTile(tile);
    ++created;
    return tile;
  }
  void attachOp(Ima2DImage &) override { ++attaches; }
  void computeTile(ImaTile &tile) override {
    paint(tile);
    tile.setComputed(true);
    ++computed;
  }
  bool genRect(Ima2DImage &, ImaRectBuffer &buffer) override {
    paint(buffer);
    generated.push_back(buffer.getRect());
    return true;
  }
  void genTile(Ima2DImage &, ImaTile &tile) override { computeTile(tile); }
  bool canGenerateInto(const ImaDataOrg &) override { return direct; }
  bool canGenerateInto(const ImaRectBuffer &) override { return direct; }
  void workDone(std::int32_t count) override { work += count; }
  ImaOutputConnectionPoint *getOwner() const override { return nullptr; }

  bool direct = false;
  int created = 0;
  int attaches = 0;
  int computed = 0;
  int work = 0;
  std::vector<ImaRect> generated;
};

inline ConstDroskSmartPtr<ImaDataOrg> twoBandOrg(std::int32_t w, std::int32_t h) {
  return ConstDroskSmartPtr<ImaDataOrg>(
      new ImaSimpleDataOrg(w, h, ImaDataType(ImaDataType::UnsignedChar), 2, PixelInterleaved));
}

}  // namespace image_test_kit
