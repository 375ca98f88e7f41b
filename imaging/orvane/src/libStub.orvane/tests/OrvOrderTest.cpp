// Orders: the path by name and its entry in every scene's context, adding
// scenes, the analysis state table, look-ups, and what outlives what.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "orvNoError.h"

namespace orv_order_test {

// A path that logs the calls an order makes on it.
struct LoggingPath : OrvPathDouble {
  // Holds the log by reference, so the vector must outlive the path.
  LoggingPath(std::string pathName, std::vector<std::string> &calls) : name(std::move(pathName)), log(calls) {}
  std::string getName() override {
    // Look-ups of the name are logged too, so a test can count how often an order writes the
    // path's entry.
    log.push_back(name + ".getName");
    return name;
  }
  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override {
    log.push_back(name + ".declare " + std::to_string(scene->getId()));
    return failDeclare ? OrvError::create(4, "LoggingPath::declare", "declare refused", "test", 1) : orvNoError;
  }
  // Walks the scenes through the order it is given and joins their ids, so scenes 1, 2 and 3 log
  // as "123".
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override {
    std::string visited;
    for (auto at = order->beginScenes(); at != order->endScenes(); ++at) visited += std::to_string((*at)->getId());
    log.push_back(name + ".analyzeOrder " + visited);
    // Runs after the walk and may drop the last outside reference to the order; the `order`
    // parameter still holds one.
    if (onAnalyze) onAnalyze();
    return failAnalyze ? OrvError::create(5, "LoggingPath::analyzeOrder", "analysis refused", "test", 1) : orvNoError;
  }
  std::string name;
  std::vector<std::string> &log;
  bool failDeclare = false;
  bool failAnalyze = false;
  // A plain function pointer can't capture anything, so what the hook works on has to be reachable
  // through a global.
  void (*onAnalyze)() = nullptr;
};

// A started engine as far as orders see it: a path manager with two paths.
class OrvOrderTest : public ::testing::Test {
 protected:
  // The raw pointers are kept beside the manager so that tests can switch on failures and compare
  // identities. Publishing the manager in `orvPathMgr` is what makes the engine look started to an
  // order.
  void SetUp() override {
    first = new LoggingPath("A", calls);
    second = new LoggingPath("B", calls);
    manager.registerPath("A", first);
    manager.registerPath("B", second);
    orvPathMgr = &manager;
  }
  // The manager is a member that dies with the fixture, so the global must stop pointing to it.
  // The test without an engine also counts on finding null here.
  void TearDown() override { orvPathMgr = nullptr; }

  // Builds a scene with one image of a single pixel in three bands. The samples are static, so
  // they stay valid after this returns, whether or not the scene copies them. The null context
  // passed here does not leave the scene without one, as `pathEntry` can then read it.
  static OrvScenePtr sceneWithImage(std::int32_t id) {
    static orvPixel_t samples[3] = {1, 2, 3};
    OrvImageData image;
    image.width = 1;
    image.height = 1;
    image.nBands = 3;
    image.image = samples;
    return OrvScenePtr(new OrvScene(id, image, OrvSceneContextPtr()));
  }
  // Asks for the entry's size first and then has the bytes copied into a buffer of that size. The
  // string is built with an explicit length, so a terminating zero stays part of the result. A
  // failed size query reads as "(none)".
  static std::string pathEntry(const OrvScenePtr &scene) {
    OrvSceneContextPtr context;
    scene->getSceneContext(context);
    std::uint32_t size = 0;
    if (context->getSize("_OrvanePath_", &size) != orvNoError) return "(none)";
    std::vector<char> bytes(size);
    void *buffer = bytes.data();
    context->find("_OrvanePath_", &buffer, size, true);
    return std::string(bytes.data(), bytes.size());
  }
  // Leaves out the first line, with its source position; a text without a line end comes back
  // whole because npos + 1 wraps to 0.
  static std::string messageOf(const OrvErrorPtr &error) {
    const std::string description = error ? error->getMessage() : "no error";
    return description.substr(description.find('\n') + 1);
  }

  // Declared before the manager, so it is destroyed after it and the paths' references to the log
  // hold until then.
  std::vector<std::string> calls;
  OrvProcessingPathMgr manager;
  LoggingPath *first = nullptr;
  LoggingPath *second = nullptr;
};

// Runs without the fixture, so `orvPathMgr` is null. The constructor can't return an error; it
// stores one, and the order can still be called and answers with errors.
TEST(OrvOrder, RefusedWithoutAStartedEngine) {
  OrvOrder order(1);
  const OrvErrorPtr status = order.getError();
  ASSERT_FALSE(status == orvNoError);
  EXPECT_EQ(status->getCode(), 3u);
  EXPECT_NE(std::string(status->getMessage())
                .find("Function: OrvOrder::OrvOrder: Orvane framework is not initialized. (No OrvInit object)"),
            std::string::npos);
  const OrvErrorPtr error = order.setProcessingPath("A");
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_NE(std::string(error->getMessage()).find("Processing path manager not found."), std::string::npos);
}

TEST_F(OrvOrderTest, PathByNameAndItsEntryInEveryScene) {
  OrvOrder order(7);
  ASSERT_TRUE(order.getError() == orvNoError);
  const OrvErrorPtr missing = order.setProcessingPath("Z");
  EXPECT_EQ(missing->getCode(), 1u);
  EXPECT_EQ(messageOf(missing), "Function: OrvOrderImpl::setProcessingPath: Can't find processing path named 'Z'.");
  // A failed look-up on a new order leaves it without a path.
  EXPECT_FALSE(order.getProcessingPath());

  ASSERT_TRUE(order.setProcessingPath("A") == orvNoError);
  std::vector<OrvScenePtr> scenes = {sceneWithImage(1), sceneWithImage(2), sceneWithImage(3)};
  for (const OrvScenePtr &scene : scenes) ASSERT_TRUE(order.addScene(scene) == orvNoError);
  for (const OrvScenePtr &scene : scenes) {
    // The length of 2 keeps the terminating zero in the expected value; built from the literal
    // alone, the string would be just "A".
    EXPECT_EQ(pathEntry(scene), std::string("A\0", 2));
    // Once the path has accepted a scene, the scene's images are gone.
    EXPECT_TRUE(scene->getImageList().empty());
    EXPECT_EQ(scene->getOwningOrder(), &order);
  }
  // Drops the calls made while adding, so what follows is the cost of changing the path: one name
  // look-up for each of the three scenes.
  calls.clear();
  ASSERT_TRUE(order.setProcessingPath("B") == orvNoError);
  EXPECT_EQ(calls, (std::vector<std::string>{"B.getName", "B.getName", "B.getName"}));
  for (const OrvScenePtr &scene : scenes) EXPECT_EQ(pathEntry(scene), std::string("B\0", 2));
  // An unknown name leaves the path that was set before, B, in place.
  EXPECT_EQ(order.setProcessingPath("Z")->getCode(), 1u);
  EXPECT_EQ(order.getProcessingPath().get(), second);

  OrvOrder other(8);
  other.setProcessingPath("B");
  // Orders naming the same path share one path object; there is no copy for each order.
  EXPECT_EQ(other.getProcessingPath().get(), order.getProcessingPath().get());
}

TEST_F(OrvOrderTest, AddingScenes) {
  OrvOrder order(1);
  OrvScenePtr scene = sceneWithImage(4);
  // Refused before anything is linked, so the same scene can be added once a path is set.
  EXPECT_EQ(messageOf(order.addScene(scene)), "Function: OrvOrderImpl::addScene: Can't get processing path.");
  EXPECT_EQ(order.getSceneCount(), 0);
  EXPECT_EQ(scene->getOwningOrder(), nullptr);
  ASSERT_TRUE(order.setProcessingPath("A") == orvNoError);
  calls.clear();
  ASSERT_TRUE(order.addScene(scene) == orvNoError);
  // The path's name is written into the scene's context before `declare` runs, so the path can
  // already find it there.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.getName", "A.declare 4"}));
  EXPECT_EQ(messageOf(order.addScene(scene)), "Function: OrvOrderImpl::addScene: Scene already belongs to an order.");
  OrvOrder other(2);
  other.setProcessingPath("A");
  EXPECT_EQ(messageOf(other.addScene(scene)), "Function: OrvOrderImpl::addScene: Scene already belongs to an order.");
  EXPECT_EQ(order.getSceneCount(), 1);
  EXPECT_EQ(other.getSceneCount(), 0);

  // A refused declaration leaves the scene in the list, linked, with its
  // images, and the error carries the order's context.
  first->failDeclare = true;
  OrvScenePtr refused = sceneWithImage(5);
  const OrvErrorPtr error = order.addScene(refused);
  // The code is still the path's own 4 although the message has been wrapped.
  EXPECT_EQ(error->getCode(), 4u);
  EXPECT_NE(std::string(error->getMessage()).find("Function: OrvOrderImpl::addScene: {"), std::string::npos);
  EXPECT_EQ(order.getSceneCount(), 2);
  EXPECT_EQ(refused->getOwningOrder(), &order);
  EXPECT_EQ(refused->getImageList().size(), 1u);

  ASSERT_TRUE(order.endOfOrder() == orvNoError);
  // Ending an order twice is allowed, and as the next addition shows, it doesn't close the order
  // to new scenes.
  ASSERT_TRUE(order.endOfOrder() == orvNoError);
  first->failDeclare = false;
  EXPECT_TRUE(order.addScene(sceneWithImage(6)) == orvNoError);
  EXPECT_EQ(order.getName(), "");
  EXPECT_EQ(order.getId(), 1);
}

// The callback's calls as "order:scene:value".
std::vector<std::string> callbackCalls;
// The user value must point to a zero-terminated string. Order 9, scene 2 and "u" give "9:2:u".
void recordCallback(std::int32_t orderId, std::int32_t sceneId, void *userValue) {
  callbackCalls.push_back(std::to_string(orderId) + ":" + std::to_string(sceneId) + ":" +
                          static_cast<const char *>(userValue));
}

TEST_F(OrvOrderTest, AnalysisStateTable) {
  char userValue[] = "u";
  // Orders live on the heap: the analysis holds a reference of its own.
  const OrvOrderPtr noPath(new OrvOrder(3));
  const std::string early = "Function: OrvOrder::analyzeOrder: Can't call OrvOrder::analyzeOrder before endOfOrder.";
  // This order has neither been ended nor given a path, so the answer shows that the end of the
  // order is checked first.
  EXPECT_EQ(messageOf(noPath->analyzeOrder()), early);
  noPath->endOfOrder();
  EXPECT_EQ(messageOf(noPath->analyzeOrder()),
            "Function: OrvOrder::analyzeOrder: This order does not have a processing path!");

  const OrvOrderPtr order(new OrvOrder(9));
  order->setProcessingPath("A");
  EXPECT_EQ(messageOf(order->analyzeOrder()), early);
  for (const std::int32_t id : {1, 2, 3}) order->addScene(sceneWithImage(id));
  order->endOfOrder();
  callbackCalls.clear();
  calls.clear();
  ASSERT_TRUE(order->analyzeOrder(recordCallback, userValue) == orvNoError);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.analyzeOrder 123"}));
  // One callback for each scene, in the order in which they were added.
  EXPECT_EQ(callbackCalls, (std::vector<std::string>{"9:1:u", "9:2:u", "9:3:u"}));

  first->failAnalyze = true;
  callbackCalls.clear();
  // The same order can be analysed again. When its path fails, no scene gets a callback, and the
  // path's code 5 comes through the wrapped message.
  const OrvErrorPtr error = order->analyzeOrder(recordCallback, userValue);
  EXPECT_EQ(error->getCode(), 5u);
  EXPECT_NE(std::string(error->getMessage()).find("Function: OrvOrder::analyzeOrder: {"), std::string::npos);
  EXPECT_TRUE(callbackCalls.empty());
}

TEST_F(OrvOrderTest, ASceneLeftWithoutAContextIsRefusedNotFollowed) {
  OrvOrder order(1);
  order.setProcessingPath("A");
  OrvScenePtr scene = sceneWithImage(2);
  // Takes away the context the scene was built with. Adding must write the path's name there, so
  // it has to report the lack and not follow a null pointer.
  ASSERT_TRUE(scene->setSceneContext(OrvSceneContextPtr()) == orvNoError);
  const OrvErrorPtr error = order.addScene(scene);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(std::string(error->getMessage()).find("Function: OrvOrderImpl::putPathInSceneContext: Failed in {"),
            std::string::npos);
  EXPECT_NE(std::string(error->getMessage()).find("Scene has no context."), std::string::npos);
}

TEST_F(OrvOrderTest, FindSceneAndCapabilities) {
  OrvOrder order(1);
  order.setProcessingPath("A");
  // Two scenes may share an id; the look-up returns the one added first.
  OrvScenePtr firstFive = sceneWithImage(5), secondFive = sceneWithImage(5);
  order.addScene(firstFive);
  order.addScene(secondFive);
  OrvScenePtr found;
  ASSERT_TRUE(order.findScene(5, found) == orvNoError);
  EXPECT_EQ(found.get(), firstFive.get());
  ASSERT_TRUE(order.findScene(6, found) == orvNoError);
  // An unknown id is no error. The variable still held the scene from the look-up before, so this
  // also shows that it is reset to null.
  EXPECT_FALSE(found);

  OrvCapabilityPtr capability;
  // A capability that isn't found is likewise a success with a null result, so callers must test
  // the pointer and not just the status.
  ASSERT_TRUE(order.findCapability("fos", capability) == orvNoError);
  EXPECT_FALSE(capability);
}

// The only outside reference to an order, which its path lets go mid-way.
OrvOrderPtr *onlyHolder = nullptr;
// Runs inside the path's analysis and clears the test's own pointer to the order.
void dropOnlyHolder() { *onlyHolder = OrvOrderPtr(); }

TEST_F(OrvOrderTest, AnalysisKeepsTheOrderAliveAndScenesOutliveTheirOrder) {
  OrvOrderPtr order(new OrvOrder(4));
  order->setProcessingPath("A");
  OrvScenePtr kept = sceneWithImage(1);
  order->addScene(kept);
  order->endOfOrder();
  onlyHolder = &order;
  first->onAnalyze = dropOnlyHolder;
  callbackCalls.clear();
  char userValue[] = "v";
  // The order dies as the analysis returns, after the callbacks.
  OrvOrder *const raw = order.get();
  // Called through the raw pointer because `order` becomes null during the call. The reference the
  // analysis holds is what keeps the object alive until the callbacks are done.
  EXPECT_TRUE(raw->analyzeOrder(recordCallback, userValue) == orvNoError);
  EXPECT_FALSE(order);
  EXPECT_EQ(callbackCalls, (std::vector<std::string>{"4:1:v"}));

  // The scene no longer reaches the order that is gone.
  EXPECT_EQ(kept->getOwningOrder(), nullptr);
  OrvProcessingPathPtr path;
  EXPECT_EQ(messageOf(kept->getProcessingPath(path)),
            "Function: OrvScene::getProcessingPath: Scene does not belong to an order.");
}

}  // namespace orv_order_test
