// Graphs for the sink and source suites: a ramp image served in tiles of a
// chosen size, and helpers to render regions of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "DroskPlatform.h"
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

// Runs call, which must raise an error of that code whose message holds
// text as a line of its own (a render passes errors on as DroskError copies
// with notes of where they passed).
inline void expectFailure(const std::function<void()> &call, std::uint32_t code, const std::string &text) {
  try {
    call();
    ADD_FAILURE() << "no error; expected " << text;
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), code) << text;
    const std::string message = error.getMessage();
    EXPECT_NE(("\n" + message + "\n").find("\n" + text + "\n"), std::string::npos) << message;
  }
}

inline DroskSmartPtr<ImaRenderContext> newContext() { return DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()); }

}  // namespace sink_test_kit

namespace sink_test_kit {

// The bytes of a file; empty when it cannot be read.
inline std::vector<std::uint8_t> fileBytes(const std::string &path) {
  std::vector<std::uint8_t> bytes;
  drosk_platform::File file;
  if (!file.open(path, "rb")) return bytes;
  std::uint8_t chunk[4096];
  for (std::size_t n; (n = file.read(chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  return bytes;
}

inline void writeFile(const std::string &path, const std::vector<std::uint8_t> &bytes) {
  drosk_platform::File file;
  ASSERT_TRUE(file.open(path, "wb")) << path;
  if (!bytes.empty()) {
    ASSERT_EQ(file.write(bytes.data(), bytes.size()), bytes.size());
  }
}

// A file name in the test folder, removed when the test ends.
class TempFile {
 public:
  // Named after the process too: suites of other builds may run at the same
  // time on the machine and write the same names.
  explicit TempFile(const std::string &name)
      : path(testing::TempDir() + std::to_string(drosk_platform::currentProcessId()) + "_" + name) {
    std::remove(path.c_str());
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::u16string wide() const { return drosk_platform::wideFromNarrow(path); }
  const std::string path;
};

}  // namespace sink_test_kit
