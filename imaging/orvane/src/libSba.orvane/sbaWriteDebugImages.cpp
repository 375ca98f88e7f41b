/*
 * Writes a frame's sampled planes and per-sample flags as images when the parameter set asks for
 * them. The folder and scene names are checked before anything is created, and each refusal ends
 * in an empty answer rather than an error. The images go through a clone of the application's
 * debug handler; if there is none, a text note takes their place and the folder is still returned.
 */
#include "sbaWriteDebugImages.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "DroskPlatform.h"
#include "OrvInitImpl.h"
#include "SbaSampling.h"
#include "getSceneAndOrderNames.h"
#include "orvMakeFolders.h"
#include "orvWarning.h"
#include "orvDebugFolder.h"

namespace sba_write_debug_images {

constexpr std::int32_t kRows = 24;
constexpr std::int32_t kColumns = 36;
// Both images are written with these dimensions, so a changed sample count must stop the build
// rather than read past the planes.
static_assert(kRows * kColumns == kSbaSamples, "one sample a cell of the grid");

}  // namespace sba_write_debug_images

std::string sbaWriteDebugImages(const SbaParams &params, const OrvScenePtr &scene, const std::int16_t *planes,
                                const SbaFrameStats &work) {
  using namespace sba_write_debug_images;
  if (params.writeDebugImages == 0) return std::string();
  // The search is bounded by the array's size, so a name that fills it without a terminator is
  // still read correctly.
  const std::string root(params.debugDir, std::find(params.debugDir, params.debugDir + sizeof params.debugDir, '\0'));
  std::string sceneName, orderName;
  getSceneAndOrderNames(scene, sceneName, orderName);
  if (!orvDebugFolderIsSafe(orderName) || !orvDebugTargetIsSafe(root, sceneName)) {
    orvWarning("Scene-balance debug folder '" + root + "' is outside the debug root; no debug images.");
    return std::string();
  }
  std::string folder;
  // The second call extends the path the first one left in `folder`, so their order matters.
  orvMakeFolders(folder, root.empty() ? std::string(".") : root);
  orvMakeFolders(folder, orderName);
  std::unique_ptr<DebugHandler> writer(OrvInitImpl::cloneDebugHandler());
  if (!writer) {
    std::ofstream note(drosk_platform::systemPath(folder + "\\" + sceneName + "-WarningMessage.txt"));
    note << "Application must OrvInitImpl::setDebugHandler() to get debug image output\n";
    return folder;
  }
  writer->setDirectory(drosk_platform::systemPath(folder));
  writer->writeTPlanarBuffer(3, kRows, kColumns, planes, (sceneName + "-pax").c_str());
  // The flags are single bytes, while the writer takes shorts; each one is widened into a copy.
  std::vector<short> flags(work.bytes + kSbaClassMapByte, work.bytes + kSbaClassMapByte + kSbaSamples);
  writer->writeTPlanarBuffer(1, kRows, kColumns, flags.data(), (sceneName + "-edge").c_str());
  return folder;
}
