// Profiles and small graphs for the suites of the ICC operations: the
// project's own render links (tools/icc), sRGB and a three-to-four channel
// link written with lcms2, image sources and rendering.
#pragma once

#include <gtest/gtest.h>
#include <lcms2.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaBufferSource.h"
#include "ImaColorSpace.h"
#include "ImaDataType.h"
#include "ImaKernelTestKit.h"
#include "ImaMemorySourceOperation.h"
#include "ImaRectBuffer.h"
#include "ImaRenderContext.h"
#include "imaRenderToBuffer.h"

namespace icc_test_kit {

namespace fs = std::filesystem;

inline const std::string &deRender() {
  static const std::string path = (fs::path(KORVEL_ASSETS_DIR) / "oem/orvane/deRender/sRGB-to-linear.icc").string();
  return path;
}

inline const std::string &reRender() {
  static const std::string path = (fs::path(KORVEL_ASSETS_DIR) / "oem/orvane/reRender/linear-to-sRGB.icc").string();
  return path;
}

inline fs::path scratch() {
  const fs::path folder = fs::temp_directory_path() / ("ima_icc_operation_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

inline std::string srgb() {
  const std::string path = (scratch() / "srgb.icc").string();
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
  cmsCloseProfile(profile);
  return path;
}

// A device link from RGB to four channels (C, M, Y = 1 - R, G, B; K = 0),
// or, with `space` 3CLR, from RGB to generic three-colour data.
inline std::string link(const std::string &name, cmsColorSpaceSignature out) {
  const std::string path = (scratch() / name).string();
  const cmsUInt32Number outputs = cmsChannelsOf(out);
  cmsPipeline *pipeline = cmsPipelineAlloc(nullptr, 3, outputs);
  cmsStage *grid = cmsStageAllocCLut16bit(nullptr, 2, 3, outputs, nullptr);
  cmsStageSampleCLut16bit(
      grid,
      [](const cmsUInt16Number in[], cmsUInt16Number out[], void *cargo) -> cmsInt32Number {
        const auto count = *static_cast<cmsUInt32Number *>(cargo);
        for (cmsUInt32Number c = 0; c < count; ++c) out[c] = c < 3 ? static_cast<cmsUInt16Number>(65535 - in[c]) : 0;
        return 1;
      },
      const_cast<cmsUInt32Number *>(&outputs), 0);
  cmsPipelineInsertStage(pipeline, cmsAT_END, grid);
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 2.1);
  cmsSetDeviceClass(profile, cmsSigLinkClass);
  cmsSetColorSpace(profile, cmsSigRgbData);
  cmsSetPCS(profile, out);
  EXPECT_TRUE(cmsWriteTag(profile, cmsSigAToB0Tag, pipeline));
  EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
  cmsCloseProfile(profile);
  cmsPipelineFree(pipeline);
  return path;
}

inline double pattern(std::int32_t x, std::int32_t y, std::int32_t b, double most) {
  return static_cast<double>((x * 37 + y * 101 + b * 53) % static_cast<std::int32_t>(most + 1));
}

// A tiled source of `bands` bands whose samples follow the pattern; no
// colour space, so the element type gives the range.
template <class T>
DroskSmartPtr<ImaTransform> tiledSource(std::int32_t w, std::int32_t h, std::int32_t bands, double most,
                                        std::int32_t tile = 16) {
  return DroskSmartPtr<ImaTransform>(new ImaBufferSource(
      ima_kernel_test_kit::makeBuffer<T>(
          ImaRect(0, 0, w, h), bands,
          [most](std::int32_t x, std::int32_t y, std::int32_t b) { return pattern(x, y, b, most); }),
      tile, tile));
}

// One tile over the buffer, with a colour space.
inline DroskSmartPtr<ImaTransform> spacedSource(const DroskSmartPtr<ImaRectBuffer> &buffer,
                                                const ConstDroskSmartPtr<ImaColorSpace> &space) {
  DroskSmartPtr<ImaMemorySourceOperation> source(new ImaMemorySourceOperation(buffer));
  findColorSpaceAttribute("colorSpace", source.get())->setValue(space);
  return DroskSmartPtr<ImaTransform>(source.get());
}

inline DroskSmartPtr<ImaRectBuffer> rendered(const DroskSmartPtr<ImaTransform> &op, std::int32_t threads = 0) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, op, DroskSmartPtr<ImaRectBuffer>(), threads > 0 ? 1 : 0, threads, 0,
                    DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  return result;
}

// The status message's text after its heading line.
inline std::string statusText(ImaTransform &transform) {
  DroskError error;
  if (transform.isStatusGood()) return "good";
  const std::string message = transform.getStatusError(error).getMessage();
  return message.substr(message.find('\n') + 1);
}

}  // namespace icc_test_kit
