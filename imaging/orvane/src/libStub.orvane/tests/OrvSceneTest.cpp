// Scenes: construction, the context of their own, the path operations
// through the order, the transform from the exported pack, the portfolio,
// the print and the display names.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformGroup.h"
#include "OrvLut.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvPortfolioImage.h"
#include "OrvProcessingPathMgr.h"
#include "getSceneAndOrderNames.h"
#include "orvEngineState.h"
#include "orvNoError.h"

namespace orv_scene_test {

// The render builder's pass-through group: its input alias "input" feeds
// its output alias "output" directly.
ImaTransformGroupPtr passThroughGroup() {
  // Stands in for the group that the render builder returns when there is nothing to compute, and
  // is the counterpart of passesThrough, which looks for the wiring made here.
  ImaTransformGroupPtr made(new ImaTransformGroup());
  made->setLabel("OrvImaNopAggregate");
  const DroskSmartPtr<ImaInputConnectionPoint> input(ImaImageInputCP("in").createAlias("input"));
  const DroskSmartPtr<ImaOutputConnectionPoint> output(ImaImageOutputCP("out").createAlias("output"));
  made->addInputCP(input);
  made->addOutputCP(output);
  // Inside the group the aliases swap roles: the output alias receives and the input alias
  // delivers, hence the casts to the opposite type. A failed reference cast throws std::bad_cast,
  // a failed pointer cast gives null.
  dynamic_cast<ImaInputConnectionPoint &>(*output).connect(dynamic_cast<ImaOutputConnectionPoint *>(input.get()));
  return made;
}

// Whether the group's output alias "output" is fed by its input alias
// "input".
bool passesThrough(ImaTransformGroup &group) {
  // The cast gives null if the output alias has no receiving side, so the result is tested before
  // its connection is read.
  const auto *output = dynamic_cast<ImaInputConnectionPoint *>(group.getOutputCP(group.findOutputIndex("output")));
  return output != nullptr && output->connectedOutput != nullptr &&
         output->connectedOutput->name == "input" && output->connectedOutput->owner == &group;
}

// A path whose export stores a pack of `operandCount` operands.
struct ExportingPath : OrvPathDouble {
  std::string getName() override { return "P"; }
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override {
    // Counted ahead of the failure switch, so failed exports count as well.
    ++exports;
    if (failExport) return OrvError::create(9, "ExportingPath::exportParameterPack", "no pack", "test", 1);
    OrvParameterPackPtr pack(new OrvParameterPack());
    OrvCapabilityParameterPackPtr capability(new OrvCapabilityParameterPack("c"));
    const std::int16_t values[] = {1};
    // With operandCount 0 the pack still gets its capability, only without operands; that is the
    // case in which the tests expect the pass-through group.
    for (int i = 0; i < operandCount; ++i)
      capability->addOperand(OrvOperandPtr(new OrvLut<std::int16_t>(802, "lut", 1, values, 0)));
    pack->addCapParamPack(capability);
    // The pack reaches the caller through the scene and not through the return value, which
    // carries only the status.
    return scene->setParameterPack(pack);
  }
  int operandCount = 0;
  int exports = 0;
  bool failExport = false;
};

enum class BuilderMode { works, throwsDroskError, throwsOther };
// Shared by all tests through passThroughDouble; SetUp puts it back to works, so a mode set by one
// test does not leak into the next.
BuilderMode builderMode = BuilderMode::works;

void passThroughDouble(ImaTransformGroupPtr &group) {
  // Both throws come before the assignment, so the caller's group is untouched when the builder
  // fails.
  if (builderMode == BuilderMode::throwsDroskError) throw DroskError("ImaTransformAggregate::add", 17, "graphFile", 42);
  if (builderMode == BuilderMode::throwsOther) throw std::bad_alloc();
  group = passThroughGroup();
}

OrvErrorPtr builderDouble(OrvParameterPackPtr pack, ImaTransformGroupPtr &group) {
  ImaTransformGroupPtr made(new ImaTransformGroup());
  // The label carries the operand count, which lets a test see which builder ran and which pack it
  // was given.
  made->setLabel("operands " + std::to_string(pack->getNumberOfOperands()));
  group = made;
  return orvNoError;
}

// Installs a path manager and two builder doubles in the engine's globals for the length of one
// test. The manager is a member, so the global pointer to it stays valid until TearDown clears it.
class OrvSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept as a plain pointer next to the registration, so that tests can turn the export switches
    // and read the counter.
    path = new ExportingPath();
    manager.registerPath("P", path);
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(12));
    orvRenderBuilder = {passThroughDouble, builderDouble};
    builderMode = BuilderMode::works;
  }
  void TearDown() override {
    // The order is released first, while the path manager and the builders are still installed.
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvRenderBuilder = {nullptr, nullptr};
  }
  OrvScenePtr sceneInOrder(std::int32_t id) {
    OrvScenePtr scene(new OrvScene(id, OrvImageData(), OrvSceneContextPtr()));
    // The name must match the one registered in SetUp. The path is chosen before the scene is
    // added.
    order->setProcessingPath("P");
    EXPECT_TRUE(order->addScene(scene) == orvNoError);
    return scene;
  }
  static std::string messageOf(const OrvErrorPtr &error) {
    // A null error gives a text without newline, which the next line returns whole, so a missing
    // error shows up as a readable mismatch and not as a crash.
    const std::string description = error ? error->getMessage() : "no error";
    return description.substr(description.find('\n') + 1);
  }

  OrvProcessingPathMgr manager;
  ExportingPath *path = nullptr;
  OrvOrderPtr order;
};

// A plain TEST and not TEST_F, so the fixture does not install its path manager and builders. The
// constructor cannot return a status; it leaves the error in the scene and body at null.
TEST(OrvScene, RefusedWithoutAStartedEngine) {
  OrvScene scene(1, OrvImageData(), OrvSceneContextPtr());
  ASSERT_FALSE(scene.getError() == orvNoError);
  EXPECT_EQ(scene.getError()->getCode(), 3u);
  EXPECT_EQ(scene.body, nullptr);
}

TEST_F(OrvSceneTest, ImageListAndAContextOfItsOwn) {
  OrvImageData none;
  // Image data without samples adds nothing to the list, and a null context is accepted.
  OrvScene empty(1, none, OrvSceneContextPtr());
  ASSERT_TRUE(empty.getError() == orvNoError);
  EXPECT_TRUE(empty.getImageList().empty());
  orvPixel_t samples[3] = {};
  OrvImageData image;
  image.width = 1;
  image.height = 1;
  image.nBands = 3;
  image.image = samples;

  OrvSceneContextPtr callers(new OrvSceneContext());
  callers->insert("speed", 2, "a", true);
  OrvScene scene(2, image, callers);
  ASSERT_EQ(scene.getImageList().size(), 1u);
  // The same address, so the scene refers to the caller's samples and does not copy them; they
  // have to outlive its use of the image.
  EXPECT_EQ(scene.getImageList().front().image, samples);
  // Added after construction: the scene took its copy of the context earlier and must not see this
  // entry.
  callers->insert("later", 2, "b", true);
  OrvSceneContextPtr own;
  ASSERT_TRUE(scene.getSceneContext(own) == orvNoError);
  EXPECT_NE(own.get(), callers.get());
  std::uint32_t size = 0;
  EXPECT_TRUE(own->getSize("speed", &size) == orvNoError);
  EXPECT_FALSE(own->getSize("later", &size) == orvNoError);
  // The scene hands out its own context and not a fresh copy, so an entry made through one pointer
  // is found through the next.
  own->insert("mine", 2, "c", true);
  OrvSceneContextPtr again;
  scene.getSceneContext(again);
  EXPECT_TRUE(again->getSize("mine", &size) == orvNoError);
}

TEST_F(OrvSceneTest, PathOperationsNeedAnOrder) {
  OrvScenePtr free(new OrvScene(3, OrvImageData(), OrvSceneContextPtr()));
  OrvParameterPackPtr pack;
  OrvProcessingPathPtr found;
  ImaTransformGroupPtr group;
  // The four calls run while the list is built, before the first check. The getTransform row
  // expects the name of getParameterPack, because getTransform fetches the pack first and passes
  // that error on unchanged.
  for (const auto &[error, function] : std::vector<std::pair<OrvErrorPtr, std::string>>{
           {free->getParameterPack(pack), "OrvScene::getParameterPack"},
           {free->setParameterPack(OrvParameterPackPtr(new OrvParameterPack())), "OrvScene::setParameterPack"},
           {free->getProcessingPath(found), "OrvScene::getProcessingPath"},
           {free->getTransform(group), "OrvScene::getParameterPack"}}) {
    EXPECT_EQ(error->getCode(), 1u);
    EXPECT_EQ(messageOf(error), "Function: " + function + ": Scene does not belong to an order.");
  }
  EXPECT_FALSE(group);
  EXPECT_EQ(path->exports, 0);
}

TEST_F(OrvSceneTest, TransformFromTheExportedPack) {
  OrvScenePtr scene = sceneInOrder(1);
  ImaTransformGroupPtr group;
  ASSERT_TRUE(scene->getTransform(group) == orvNoError);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->label, "OrvImaNopAggregate");
  EXPECT_TRUE(passesThrough(*group));

  // Two operands lead to the other builder. Its group has no outputs, so the pass-through group
  // from the first call has been replaced.
  path->operandCount = 2;
  ASSERT_TRUE(scene->getTransform(group) == orvNoError);
  EXPECT_EQ(group->label, "operands 2");
  EXPECT_EQ(group->outputCount(), 0u);
  // Two transforms, two exports: the pack is exported anew on every request and not kept from the
  // last one.
  EXPECT_EQ(path->exports, 2);

  OrvParameterPackPtr pack;
  ASSERT_TRUE(scene->getParameterPack(pack) == orvNoError);
  EXPECT_EQ(pack->getNumberOfOperands(), 2);
  EXPECT_EQ(path->exports, 3);

  path->failExport = true;
  // The second reference keeps the old group alive, so no new group could take its address and
  // make the comparison below pass by chance.
  ImaTransformGroupPtr kept = group;
  const OrvErrorPtr error = scene->getTransform(group);
  EXPECT_EQ(error->getCode(), 9u);
  EXPECT_EQ(messageOf(error), "Function: ExportingPath::exportParameterPack: no pack");
  EXPECT_EQ(group.get(), kept.get());
}

TEST_F(OrvSceneTest, TransformFailures) {
  OrvScenePtr scene = sceneInOrder(1);
  ImaTransformGroupPtr group;
  // The operand count is still 0, so getTransform takes the pass-through builder, the one that can
  // throw.
  builderMode = BuilderMode::throwsDroskError;
  OrvErrorPtr error = scene->getTransform(group);
  EXPECT_EQ(error->getCode(), 17u);
  // Code, function and file come from the exception, while the message text is the scene's own.
  EXPECT_EQ(messageOf(error), "Function: ImaTransformAggregate::add: Caught DroskError exception in getImaTransformGroup()!");
  EXPECT_EQ(std::string(error->getFileName()), "graphFile");
  builderMode = BuilderMode::throwsOther;
  // An exception of another type carries none of these details, so the error falls back to code 1
  // and the name of getTransform.
  error = scene->getTransform(group);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: OrvScene::getTransform: Unknown exception in getImaTransformGroup()!");
  EXPECT_FALSE(group);
  orvRenderBuilder = {nullptr, nullptr};
  EXPECT_EQ(scene->getTransform(group)->getCode(), 8u);
  // The builders are still null here, so getting 9 and not 8 shows that the export runs before the
  // builder is needed.
  path->failExport = true;
  // A path export that fails reaches the caller as it came.
  EXPECT_EQ(scene->getTransform(group)->getCode(), 9u);
}

// A portfolio item that counts its deletions.
struct CountedItem : OrvPortfolioItem {
  // Holds a reference to the test's counter, which therefore has to outlive the item.
  CountedItem(const std::string &name, int &deleted) : OrvPortfolioItem(name), deletions(deleted) {}
  ~CountedItem() override { ++deletions; }
  std::ostream &print(std::ostream &stream) override { return stream << "#  CountedItem: " << getName() << "\n"; }
  int &deletions;
};

TEST_F(OrvSceneTest, PortfolioAndAnalysisImage) {
  int deleted = 0;
  {
    // The scene lives in an inner block so that the items its portfolio still owns are deleted
    // before the final count.
    OrvScene scene(1, OrvImageData(), OrvSceneContextPtr());
    auto *firstItem = new CountedItem("x", deleted);
    ASSERT_TRUE(scene.addToPortfolio(firstItem));
    // The same item handed over again stays.
    ASSERT_TRUE(scene.addToPortfolio(firstItem));
    EXPECT_EQ(deleted, 0);
    // Another item under the same name takes the place of the first, which the portfolio deletes
    // at once.
    auto *secondItem = new CountedItem("x", deleted);
    ASSERT_TRUE(scene.addToPortfolio(secondItem));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(scene.getPortfolioItem("x"), secondItem);
    EXPECT_EQ(scene.getPortfolioItem("X"), nullptr);

    OrvImageData image;
    // A marker: without an analysis image getImage succeeds and leaves the caller's structure as
    // it is.
    image.width = 77;
    ASSERT_TRUE(scene.getImage(image) == orvNoError);
    EXPECT_EQ(image.width, 77);
    orvPixel_t samples[6] = {};
    OrvImageData analysis;
    analysis.width = 2;
    analysis.height = 1;
    analysis.nBands = 3;
    analysis.image = samples;
    // The item is found by this name; getImage then fills in its dimensions and the same sample
    // pointer.
    ASSERT_TRUE(scene.addToPortfolio(new OrvPortfolioImage("StandardAnalysisImage", analysis)));
    ASSERT_TRUE(scene.getImage(image) == orvNoError);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.image, samples);
  }
  // One deletion for the replaced item and one with the scene. Handing over the first item twice
  // did not delete it twice.
  EXPECT_EQ(deleted, 2);
}

// A capability with switches to show.
struct SwitchCapability : OrvCapability {
  std::ostream &print(std::ostream &stream) override { return stream << "#Begin Switch\n#End Switch\n"; }
  bool getCapabilityFlag() override { return true; }
};

TEST_F(OrvSceneTest, PrintGolden) {
  OrvScenePtr scene = sceneInOrder(1);
  scene->registerCapability("sba", OrvCapabilityPtr(new SwitchCapability()));
  auto *quiet = new SwitchCapability();
  // The opposite of the switches that the sba capability is left with, so the Export and Diag
  // columns show both states.
  quiet->isExportEnabled = false;
  quiet->isDiagnosticsEnabled = true;
  scene->registerCapability("aVeryLongCapabilityName", OrvCapabilityPtr(quiet));
  int deleted = 0;
  scene->addToPortfolio(new CountedItem("item", deleted));
  OrvSceneContextPtr context;
  scene->getSceneContext(context);
  // The context part of the expected text is taken from dump itself, so this test does not depend
  // on what a new scene stores there.
  std::ostringstream dump;
  context->dump(dump);
  std::ostringstream out;
  scene->print(out);
  // Capabilities are listed by name and not in order of registration. Short names are padded on
  // the left; the long one is not cut and pushes its columns to the right.
  EXPECT_EQ(out.str(), "    Scene: \n    Path:  P\n" + dump.str() +
                           "\n\n#Begin OrvPortfolio:\n#  CountedItem: item\n#End \n\n"
                           "    Capabilities:         Analysis  Export    Diag\n"
                           "      aVeryLongCapabilityName   ON        OFF       ON\n"
                           "                     sba   ON        ON        OFF\n"
                           "\n------------------------------------\nDiagnostics for sba\n#Begin Switch\n#End Switch\n\n");

  OrvScene free(2, OrvImageData(), OrvSceneContextPtr());
  std::ostringstream freeOut;
  free.print(freeOut);
  EXPECT_NE(freeOut.str().find("    Path:  None\n"), std::string::npos);

  // The order holds the scene, and the scene its portfolio, past this body
  // unless both are let go here, while the count they report into lives.
  context = OrvSceneContextPtr();
  scene = OrvScenePtr();
  order = OrvOrderPtr();
  EXPECT_EQ(deleted, 1);
}

TEST_F(OrvSceneTest, DisplayNames) {
  // Old contents show that both names are overwritten, the order name even with an empty text when
  // the scene has no order.
  std::string sceneName = "old", orderName = "old";
  OrvScenePtr free(new OrvScene(7, OrvImageData(), OrvSceneContextPtr()));
  EXPECT_EQ(getSceneAndOrderNames(free, sceneName, orderName), 0);
  EXPECT_EQ(sceneName, "scene007");
  EXPECT_EQ(orderName, "");
  OrvScenePtr inOrder = sceneInOrder(1234);
  getSceneAndOrderNames(inOrder, sceneName, orderName);
  // Three digits are a minimum width: 7 becomes 007 and 12 becomes 012, while 1234 keeps all its
  // digits.
  EXPECT_EQ(sceneName, "scene1234");
  EXPECT_EQ(orderName, "order012");
}

}  // namespace orv_scene_test
