// Graphs for the sink and source suites: a ramp image served in tiles of a
// chosen size, and helpers to render regions of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "DroskSmartPtr.h"
#include "ImaBufferSource.h"
#include "ImaImageRenderParmsDesc.h"
#include "ImaRenderContext.h"
#include "ImaXySimpleRegion.h"
#include "OperationTestKit.h"

namespace sink_test_kit {

inline DroskSmartPtr<ImaBufferSource> rampSource(std::int32_t width, std::int32_t height, std::int32_t bands,
                                                 std::int32_t tileWidth, std::int32_t tileHeight) {
  return DroskSmartPtr<ImaBufferSource>(
      new ImaBufferSource(operation_test_kit::rampImage(width, height, bands), tileWidth, tileHeight));
}

// A descriptor over a pixel rectangle of the source's output.
inline DroskSmartPtr<ImaDataDesc> rectDesc(ImaBufferSource &source, const ImaRect &rect) {
  const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(source.primaryOutput()->getCoordSpace(), rect));
  return DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(region));
}

// Runs call, which must raise an error of that code whose message ends in
// text (a render passes status errors on as DroskError copies).
inline void expectFailure(const std::function<void()> &call, std::uint32_t code, const std::string &text) {
  try {
    call();
    ADD_FAILURE() << "no error; expected " << text;
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), code) << text;
    const std::string message = error.getMessage();
    EXPECT_EQ(message.substr(message.size() < text.size() ? 0 : message.size() - text.size()), text) << message;
  }
}

inline DroskSmartPtr<ImaRenderContext> newContext() { return DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()); }

}  // namespace sink_test_kit
