// What the suites of the single-operation aggregates check on each: the
// member's attributes, renders equal to the operation made directly, copies
// that outlive the original, and refusals that leave no member behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ImaBufferSource.h"
#include "ImaColorSpaceFamily.h"
#include "ImaMemorySourceOperation.h"
#include "ImaTransformAggregate.h"
#include "builderTestImages.h"

namespace aggregate_test_checks {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Every attribute of a transform in declaration order, in its text form.
inline Attributes attributesOf(const ImaTransform &transform) {
  Attributes all;
  for (std::size_t i = 0; i < transform.getAttributeCount(); ++i) {
    const DroskSmartPtr<ImaAttribute> attribute = transform.getAttributeByIndex(i);
    std::ostringstream text;
    attribute->writeValue(text);
    all.emplace_back(attribute->getName(), text.str());
  }
  return all;
}

inline ImaTransform &memberOf(const DroskSmartPtr<ImaTransformAggregate> &aggregate, const char *label) {
  return *aggregate->getTransform(label);
}

// What feeds an aggregate or an operation its picture: by default a source
// that serves it in tiles of 4 x 3.
using Feed = std::function<DroskSmartPtr<ImaTransform>(const builder_test_images::Buffer &)>;

inline DroskSmartPtr<ImaTransform> tiledSource(const builder_test_images::Buffer &image) {
  return DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 4, 3));
}

// For operations that take RGB pictures only: a memory source of the
// picture's 12-bit samples that says so.
inline DroskSmartPtr<ImaTransform> rgbSource(const builder_test_images::Buffer &image) {
  const ImaRect &r = image->getRect();
  const std::size_t bytes = static_cast<std::size_t>(r.width) * r.height * 3 * sizeof(std::int16_t);
  auto *memory = new std::uint8_t[bytes];
  std::copy(image->data(), image->data() + bytes, memory);
  return DroskSmartPtr<ImaTransform>(new ImaMemorySourceOperation(
      memory, ImaDataType(ImaDataType::Short), r.width, r.height, 3, PixelInterleaved,
      ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 4095)), true));
}

// The aggregate renders what `direct` renders, and so does its copy once
// the aggregate (and with it the only other holder of the operand) is gone.
inline void expectRendersAs(DroskSmartPtr<ImaTransformAggregate> aggregate, const DroskSmartPtr<ImaTransform> &direct,
                            const builder_test_images::Buffer &image, bool changes = true,
                            const Feed &feed = tiledSource) {
  using builder_test_images::pixelsOf;
  const auto rendered = [&](const DroskSmartPtr<ImaTransform> &transform, const char *name) {
    transform->connect(0, feed(image), 0);
    return builder_test_images::renderedAt(transform, name);
  };
  const builder_test_images::Buffer expected = rendered(direct, "out");
  if (changes) {
    EXPECT_NE(pixelsOf(expected), pixelsOf(image));
  }
  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  EXPECT_EQ(pixelsOf(rendered(DroskSmartPtr<ImaTransform>(aggregate.get()), "output")), pixelsOf(expected));
  aggregate.release();
  EXPECT_EQ(pixelsOf(rendered(copy, "output")), pixelsOf(expected));
}

inline void expectRefused(ImaTransformAggregate &aggregate, std::uint32_t code, const std::string &function,
                          const std::string &text) {
  const auto [status, message] = builder_test_images::statusOf(aggregate);
  EXPECT_EQ(status, code);
  EXPECT_NE(message.find(function), std::string::npos) << message;
  EXPECT_NE(message.find(text), std::string::npos) << message;
  EXPECT_EQ(aggregate.memberCount(), 0u);
  EXPECT_EQ(aggregate.inputCount(), 0u);
  EXPECT_EQ(aggregate.outputCount(), 0u);
}

}  // namespace aggregate_test_checks
