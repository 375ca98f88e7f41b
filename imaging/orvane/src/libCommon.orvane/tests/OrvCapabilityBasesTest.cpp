// The scene, order and defect capability bases.
#include <gtest/gtest.h>

#include <vector>

#include "OrvDefectCapability.h"
#include "OrvOrderCapability.h"
#include "OrvSceneCapability.h"
#include "orvNoError.h"

namespace orv_capability_bases_test {

// Its overrides give neutral answers, so the switches and the collectData result that the test
// checks come from the base.
struct SceneFacade : OrvSceneCapability {
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
};

struct OrderFacade : OrvOrderCapability {
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
};

// A defect implementation keeping ids of rectangles.
struct Rectangles : OrvDefectCapabilityImpl {
  OrvErrorPtr addRectangle(std::int32_t &id, const double (&rectangle)[4]) override {
    // The counter is not wound back by a removal, so an id once given out is not given to a later
    // rectangle.
    id = next++;
    // Keeping elements 0 and 3 is enough to show the order in which the facade's four-number
    // overload fills the array: 1, 2, 3, 4 must arrive as left 1 and bottom 4.
    pairs.push_back({id, rectangle[0], rectangle[3]});
    return orvNoError;
  }
  // A negative id takes off the newest rectangle. An id that is not in the list, and a removal
  // from an empty list, succeed without a change.
  OrvErrorPtr removeRectangle(std::int32_t id) override {
    if (pairs.empty()) return orvNoError;
    if (id < 0) {
      pairs.pop_back();
      return orvNoError;
    }
    for (auto pair = pairs.begin(); pair != pairs.end(); ++pair)
      if (pair->id == id) {
        // The erase invalidates the iterator, so the loop must end here.
        pairs.erase(pair);
        break;
      }
    return orvNoError;
  }
  std::int32_t getRectangleCount() override { return static_cast<std::int32_t>(pairs.size()); }

  struct Pair {
    std::int32_t id;
    double left, bottom;
  };
  std::vector<Pair> pairs;
  std::int32_t next = 0;
};

struct DefectFacade : OrvDefectCapability {
  DefectFacade() { impl = new Rectangles(); }
  std::ostream &print(std::ostream &stream) override { return stream; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
  // The cast holds because the constructor puts a Rectangles into impl.
  Rectangles &list() { return *static_cast<Rectangles *>(impl); }
};

TEST(OrvCapabilityBases, SceneAndOrderCapabilities) {
  SceneFacade scene;
  OrvSceneImpl::ImageList images;
  OrvSceneImpl::Portfolio portfolio;
  EXPECT_TRUE(scene.collectData(images, portfolio) == orvNoError);
  EXPECT_TRUE(scene.isAnalysisEnabled && scene.isExportEnabled);
  OrderFacade order;
  EXPECT_FALSE(order.isOrderDataCollected);
  EXPECT_TRUE(order.collectOrderData() == orvNoError);
  EXPECT_TRUE(order.isOrderDataCollected);
}

TEST(OrvCapabilityBases, DefectRectanglesAndTheirReset) {
  DefectFacade facade;
  EXPECT_FALSE(facade.isAnalysisEnabled);
  EXPECT_FALSE(facade.isExportEnabled);
  EXPECT_FALSE(facade.isDiagnosticsEnabled);
  // The flag comes from the base here, and it is true although all three switches above are off.
  EXPECT_TRUE(facade.getCapabilityFlag());
  std::int32_t id = -1;
  ASSERT_TRUE(facade.addRectangle(id, 1, 2, 3, 4) == orvNoError);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(facade.list().pairs[0].left, 1);
  EXPECT_EQ(facade.list().pairs[0].bottom, 4);
  const double rectangle[4] = {5, 6, 7, 8};
  ASSERT_TRUE(facade.addRectangle(id, rectangle) == orvNoError);
  ASSERT_TRUE(facade.addRectangle(id, rectangle) == orvNoError);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(facade.getRectangleCount(), 3);
  ASSERT_TRUE(facade.removeRectangle(1) == orvNoError);
  EXPECT_EQ(facade.getRectangleCount(), 2);
  // Set by hand, so that the reset below is seen to clear it as well as to empty the list.
  facade.isAnalysisComplete = true;
  ASSERT_TRUE(facade.resetAdjustments() == orvNoError);
  EXPECT_EQ(facade.getRectangleCount(), 0);
  EXPECT_FALSE(facade.isAnalysisComplete);
}

// Once a status is set, calls answer with it and do not reach the implementation: the id keeps its
// -1 and the list stays empty. The count has no way to return an error and answers 0.
TEST(OrvCapabilityBases, AFailedDefectFacadeAnswersWithItsStatus) {
  DefectFacade facade;
  const OrvErrorPtr status = OrvError::create(8, "DefectFacade::DefectFacade", "failed", "test", 1);
  facade.setStatus(status);
  std::int32_t id = -1;
  EXPECT_TRUE(facade.addRectangle(id, 1, 2, 3, 4) == status);
  EXPECT_EQ(id, -1);
  EXPECT_TRUE(facade.removeRectangle(-1) == status);
  EXPECT_EQ(facade.getRectangleCount(), 0);
  EXPECT_TRUE(facade.list().pairs.empty());
}

}  // namespace orv_capability_bases_test
