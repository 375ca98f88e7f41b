// An engine with one colour-negative path, built over a recording step
// runner, and an order of scenes whose standard analysis images have the
// given sizes and one flat level.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CnRecordingRunner.h"
#include "OrvCnEnhancedPath.h"
#include "OrvCnFastrayPath.h"
#include "OrvCnOpticalPath.h"
#include "OrvCnPremiumPath.h"
#include "OrvPathTestSupport.h"
#include "OrvSamplePicture.h"
#include "pathUtils.h"

namespace cn_testing {

inline OrvProcessingPath *makeCnPath(const std::string &name, CnStepRunner &runner) {
  if (name == "CN-Optical") return new OrvCnOpticalPath(runner);
  if (name == "CN-Fastray") return new OrvCnFastrayPath(runner);
  if (name == "CN-Enhanced") return new OrvCnEnhancedPath(runner);
  return new OrvCnPremiumPath(runner);
}

class CnPathFixture : public orv_path_testing::OrvPathOrderFixture {
 protected:
  // Width and height of each scene's analysis image.
  using Sizes = std::vector<std::pair<int, int>>;

  void begin(const std::string &pathName, const Sizes &sizes, int level = 2000) {
    path = makeCnPath(pathName, runner);
    start(path, static_cast<int>(sizes.size()));
    std::size_t i = 0;
    for (auto scene = order->beginScenes(); scene != order->endScenes(); ++scene, ++i) {
      scenes.push_back(*scene);
      pictures.push_back(std::make_unique<orv_testing::OrvSamplePicture>(sizes[i].first, sizes[i].second));
      pictures.back()->fill([level](int, int, int) { return level; });
      (*scene)->getImageList().push_back(pictures.back()->data);
      OrvErrorPtr error;
      opuPutAnalysisImageInPortfolio(error, *scene, 376, kOpuAnalysisImageName);
      ASSERT_EQ(orv_path_testing::described(error), "no error");
    }
    runner.trace.clear();
  }
  void TearDown() override {
    scenes.clear();
    OrvPathOrderFixture::TearDown();
  }
  template <class T>
  void put(const OrvScenePtr &scene, const std::string &key, const T &value) {
    OrvSceneContextPtr context;
    ASSERT_TRUE(scene->getSceneContext(context) == orvNoError);
    ASSERT_TRUE(context->insert(key, sizeof value, &value, true) == orvNoError);
  }
  // One sample of the scene's stored analysis image.
  static orvPixel_t storedSample(const OrvScenePtr &scene) {
    OrvImageData image;
    scene->getImage(image);
    return image.image != nullptr ? image.image[0] : orvPixel_t{-1};
  }

  CnRecordingRunner runner;
  OrvProcessingPath *path = nullptr;
  std::vector<OrvScenePtr> scenes;
  std::vector<std::unique_ptr<orv_testing::OrvSamplePicture>> pictures;
};

}  // namespace cn_testing
