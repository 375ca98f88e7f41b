// The roll analysis most paths share and the catch wrapper around it:
// scenes in order, a stop at the first failing scene, the context only
// some paths add, and every exception turned into the operation's error.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "DroskError.h"
#include "OrvCpFastrayPath.h"
#include "OrvCpRestorePath.h"
#include "OrvPathTestSupport.h"

namespace orv_path_roll_analysis_test {

using orv_path_testing::described;
using orv_path_testing::levels;

// A real path whose scene work is a script: each analysed scene id is
// recorded; scene `failing` fails with its own error, and `raise` (when
// set) throws instead of analysing.
template <class Base>
struct ScriptedPath : Base {
  OrvErrorPtr declare(DroskSmartPtr<OrvScene>) override { return orvNoError; }
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override {
    analysed.push_back(scene->getId());
    if (raise) raise();
    if (scene->getId() != failing) return orvNoError;
    sceneError = OrvError::create(4, "Scene::analyze", "scene refused", "src/test/Scene", 7);
    return sceneError;
  }
  std::vector<std::int32_t> analysed;
  std::int32_t failing = 0;
  std::function<void()> raise;
  OrvErrorPtr sceneError;
};

class OrvPathRollAnalysisTest : public orv_path_testing::OrvPathOrderFixture {};

TEST_F(OrvPathRollAnalysisTest, AnOrderWithoutScenesIsNoWork) {
  auto *path = new ScriptedPath<OrvCpRestorePath>();
  start(path, 0);
  EXPECT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_TRUE(path->analysed.empty());
}

TEST_F(OrvPathRollAnalysisTest, EveryScenePassesInListOrder) {
  auto *path = new ScriptedPath<OrvCpFastrayPath>();
  start(path, 3);
  EXPECT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_EQ(path->analysed, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(OrvPathRollAnalysisTest, TheSecondOfThreeFailingStopsBeforeTheThird) {
  auto *path = new ScriptedPath<OrvCpFastrayPath>();
  start(path, 3);
  path->failing = 2;
  const OrvErrorPtr error = path->analyzeOrder(order);
  EXPECT_EQ(path->analysed, (std::vector<std::int32_t>{1, 2}));
  // CP-Fastray passes the scene's very error on, untouched.
  EXPECT_TRUE(error == path->sceneError);
  EXPECT_EQ(levels(error), 1u);
}

TEST_F(OrvPathRollAnalysisTest, CpRestoreAddsOneContextLevelToTheFailingScene) {
  auto *path = new ScriptedPath<OrvCpRestorePath>();
  start(path, 3);
  path->failing = 2;
  const OrvErrorPtr error = path->analyzeOrder(order);
  EXPECT_EQ(path->analysed, (std::vector<std::int32_t>{1, 2}));
  ASSERT_TRUE(error == path->sceneError);  // the same object, with more context
  EXPECT_EQ(error->getCode(), 4u);
  EXPECT_EQ(levels(error), 2u);
  const std::string text = described(error);
  EXPECT_NE(text.find("orvane/src/libPaths.orvane/CP-Restore Line "), std::string::npos) << text;
  EXPECT_NE(text.find("Function: OrvCpRestorePath::analyzeOrder: {"), std::string::npos) << text;
  EXPECT_NE(text.find("Function: Scene::analyze: scene refused"), std::string::npos) << text;
}

TEST_F(OrvPathRollAnalysisTest, TheCatchWrapperTurnsEveryExceptionIntoAnError) {
  struct Case {
    const char *what;
    std::function<void()> raise;
    std::uint32_t code;
    const char *expected;  // the description after its first line
  };
  const Case cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, 202, "Function: OrvCpFastrayPath::analyzeOrder: Caught bad_alloc."},
      {"std::exception", [] { throw std::runtime_error("x"); }, 6,
       "Function: OrvCpFastrayPath::analyzeOrder:  Caught std::exception: x"},
      {"unknown", [] { throw 42; }, 1, "Function: OrvCpFastrayPath::analyzeOrder:  Caught Unknown exception. "},
      {"DroskError", [] { throw DroskError("IMA", 9, "src/graph", 12); }, 1,
       "Function: OrvCpFastrayPath::analyzeOrder:  Caught DroskError exception. {DroskError - OrvError:1, src/graph "
       "line 12  <time>\nFunction: IMA: DroskError - IMA:9, src/graph line 12  <time>}"},
  };
  auto *path = new ScriptedPath<OrvCpFastrayPath>();
  start(path, 2);
  for (const Case &c : cases) {
    path->analysed.clear();
    path->raise = c.raise;
    const OrvErrorPtr error = path->analyzeOrder(order);
    ASSERT_FALSE(error == orvNoError) << c.what;
    EXPECT_EQ(error->getCode(), c.code) << c.what;
    const std::string text = described(error);
    EXPECT_EQ(text.substr(text.find('\n') + 1), c.expected) << c.what;
    EXPECT_NE(text.find("orvane/src/libPaths.orvane/CP-Fastray"), std::string::npos) << c.what;
    EXPECT_EQ(path->analysed, std::vector<std::int32_t>{1}) << c.what;  // nothing after the throw
  }
}

TEST_F(OrvPathRollAnalysisTest, ANullOrderIsRefusedPlainly) {
  auto *path = new ScriptedPath<OrvCpFastrayPath>();
  start(path, 0);
  const OrvErrorPtr error = path->analyzeOrder(OrvOrderPtr());
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_NE(described(error).find("No order to analyze."), std::string::npos);
}

}  // namespace orv_path_roll_analysis_test
