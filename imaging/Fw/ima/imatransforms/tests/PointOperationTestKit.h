// Small graphs for the colour and point operations' suites: a tiled source
// of T samples with a colour space, a colour space from its text form,
// saving an operation and reading it back, and a registry entry's codes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "FilterOperationTestKit.h"
#include "ImaBufferSource.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"

namespace point_operation_test_kit {

using filter_operation_test_kit::rendered;
using filter_operation_test_kit::sampleAt;
using filter_operation_test_kit::statusOf;
using filter_operation_test_kit::Values;

// "NULL" or a colour space's text form ("ImaRGBColorSpace[b=3, min=0, max=255]").
inline ConstDroskSmartPtr<ImaColorSpace> colorSpace(const std::string &text) {
  std::istringstream in(text);
  ConstDroskSmartPtr<ImaColorSpace> space;
  in >> space;
  return space;
}

// A buffer source whose output carries a colour space.
class ColoredSource : public ImaBufferSource {
 public:
  ColoredSource(const DroskSmartPtr<ImaRectBuffer> &image, const ConstDroskSmartPtr<ImaColorSpace> &space,
                std::int32_t tileWidth, std::int32_t tileHeight)
      : ImaBufferSource(image, tileWidth, tileHeight), space(space) {}
  ColoredSource(const ColoredSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaBufferSource(other), space(other.space) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new ColoredSource(*this)); }
  void setupTransform() override {
    ImaBufferSource::setupTransform();
    if (!space.isNull()) dynamic_cast<ImaImageOutputCP *>(getOutputCP(0))->setColorSpace(space);
  }

 private:
  ConstDroskSmartPtr<ImaColorSpace> space;
};

// w x h x bands T samples of the values in the colour space (none for
// "NULL"), in tiles of 4 x 3.
template <class T>
DroskSmartPtr<ImaTransform> source(std::int32_t w, std::int32_t h, std::int32_t bands, const Values &value,
                                   const std::string &space, std::int32_t tileWidth = 4, std::int32_t tileHeight = 3) {
  DroskSmartPtr<ImaRectBuffer> image(
      new ImaRectBuffer(w, h, bands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      for (std::int32_t b = 0; b < bands; ++b) sampleAt<T>(*image, x, y, b) = static_cast<T>(value(x, y, b));
  return DroskSmartPtr<ImaTransform>(new ColoredSource(image, colorSpace(space), tileWidth, tileHeight));
}

// One pixel's samples of every band as a text "a,b,c".
template <class T>
std::string pixel(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y) {
  std::ostringstream out;
  for (std::int32_t b = 0; b < buffer.getDataOrg()->numBands; ++b)
    out << (b != 0 ? "," : "") << +sampleAt<T>(buffer, x, y, b);
  return out.str();
}

// The operation's header in the graph text format, read back as a new
// transform.
inline DroskSmartPtr<ImaTransform> savedAndRead(ImaTransform &op, std::string &saved) {
  ImaSaveTransformVector list{{&op, "0"}};
  std::ostringstream text;
  EXPECT_TRUE(op.writeHeader(list, text, "0: Transform ", 0));
  saved = text.str();
  std::istringstream in(saved);
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  return ImaTransform::readTransform(readList, in);
}

// The registry entry of a short name: its class name, kind and category.
inline void expectRegistered(const char *shortName, const char *className, std::int32_t kind, std::int32_t category) {
  SCOPED_TRACE(shortName);
  ImaTransformRegistryEntry *entry = findTransformByShortName(shortName);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), className);
  EXPECT_EQ(entry->roleCode(), kind);
  EXPECT_EQ(entry->categoryCode(), category);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  ASSERT_FALSE(made.isNull());
  EXPECT_STREQ(made->className(), className);
}

}  // namespace point_operation_test_kit
