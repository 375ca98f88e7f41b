/*
 * Runs the whole red-eye detection on rendered portraits whose pupil positions are known, and
 * checks what it leaves in the region list. Each detection makes a region list, finds faces in it,
 * then searches those regions for red eyes, in that order. The parameter set is loaded once and
 * shared by the tests, while the list, selector and detector belong to a single run. That
 * separation is what the last test relies on when it runs two detections at once and expects the
 * same outcomes as from single runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "RE_Detect.h"
#include "RE_Parameters.h"
#include "RE_Select.h"
#include "RE_SkinRegion.h"
#include "ShippedRedeyeSet.h"
#include "redeyePortrait.h"

namespace {

// Releases the list through Delete_List, so a Result can own it and still be moved.
struct ListDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};

// The detector with the shipped set, one per test program.
class ShippedDetector : public ::testing::Test {
 protected:
  // Loaded once for the suite. The parameters pointer refers into the set, so it must not be used
  // after TearDownTestSuite.
  static void SetUpTestSuite() {
    set = new ShippedRedeyeSet();
    parameters = &set->parameters;
  }
  static void TearDownTestSuite() {
    delete set;
    set = nullptr;
  }
  // A null error means the set loaded. A failed assertion here keeps the test body from running
  // with unusable parameters.
  void SetUp() override { ASSERT_EQ(set->error, nullptr) << set->error; }

 public:
  // The pointers in found refer to entries of regions. Moving a Result keeps them valid, because
  // the list itself stays where it is, but they must not outlive it.
  struct Result {
    std::int16_t status;
    std::int16_t redeyeCount;
    std::vector<const RE_SkinRegion *> found;
    std::unique_ptr<RE_SkinRegion, ListDeleter> regions;
  };
  // One whole detection, with nothing shared but the parameter set, so that
  // it may run on any thread.
  static Result detectAlone(const JImage16 &picture) {
    Result result{0, 0, {}, {}};
    result.regions.reset(RE_Select::New_Regions(parameters, picture.name, picture.width, picture.height, 0));
    // EXPECT is used because ASSERT can't return from a function that gives back a value. The
    // check below then leaves early by hand.
    EXPECT_NE(result.regions, nullptr);
    if (result.regions == nullptr) return result;
    RE_Select selector(parameters);
    EXPECT_EQ(selector.Find_Faces(picture, result.regions.get()), 0);
    RE_Detect<short> detector(parameters);
    result.status = detector.Detect_All_Redeyes(picture, result.regions.get(), selector, nullptr);
    result.redeyeCount = detector.redeyeCount;
    // Regions are numbered from 1 to List_Size inclusive, so entry 0 is passed over and the last
    // index equals the size.
    for (std::int32_t r = 1; r <= RE_SkinRegion::List_Size(result.regions.get()); ++r)
      if (result.regions.get()[r].isRedeye != 0) result.found.push_back(&result.regions.get()[r]);
    return result;
  }

 protected:
  // The reference is to the fixture's own member. A second call replaces it and frees the earlier
  // list, so a test must finish with one result before detecting again.
  const Result &detect(const JImage16 &picture) {
    last = detectAlone(picture);
    return last;
  }

  static RedeyeFace face(double x, double y, double eyeDistance, double tilt, int tone, bool red) {
    RedeyeFace f;
    f.centerX = x;
    f.centerY = y;
    f.eyeDistance = eyeDistance;
    f.tilt = tilt;
    f.tone = tone;
    f.redEyes = red;
    return f;
  }

  static inline ShippedRedeyeSet *set = nullptr;
  static inline RE_Parameters *parameters = nullptr;
  Result last{0, 0, {}, {}};
};

// Whether the pair's candidate centres lie within 2 pixels of both pupils,
// in either order.
::testing::AssertionResult onTheEyes(const RE_SkinRegion &region, const RedeyeEyes &truth) {
  // Each candidate has to match a different pupil. Two candidates on the same eye fail both
  // alternatives, as the other eye is far more than 2 pixels away.
  const RE_Candidate &a = region.pair.leftDefect, &b = region.pair.rightDefect;
  const auto within = [](const RE_Candidate &c, double x, double y) {
    return std::abs(c.center[0] - x) <= 2.0 && std::abs(c.center[1] - y) <= 2.0;
  };
  if ((within(a, truth.leftX, truth.leftY) && within(b, truth.rightX, truth.rightY)) ||
      (within(b, truth.leftX, truth.leftY) && within(a, truth.rightX, truth.rightY)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "found (" << a.center[0] << ", " << a.center[1] << ") and (" << b.center[0]
                                       << ", " << b.center[1] << "), eyes at (" << truth.leftX << ", " << truth.leftY
                                       << ") and (" << truth.rightX << ", " << truth.rightY << ")";
}

TEST_F(ShippedDetector, FindsBothRedEyesOfAPortrait) {
  RedeyeRandom random(101);
  std::vector<RedeyeEyes> truth;
  std::unique_ptr<JImage16> picture = renderPortrait(800, 600, {face(400, 250, 40, 0.05, 1, true)}, random, &truth);
  const Result &result = detect(*picture);
  EXPECT_EQ(result.status, 0);
  // This has to stop the test on failure, since the checks below index the first entry.
  ASSERT_EQ(result.found.size(), 1u);
  EXPECT_EQ(result.redeyeCount, 1);
  EXPECT_TRUE(onTheEyes(*result.found[0], truth[0]));
  EXPECT_GE(result.found[0]->resultRank, 1);
}

TEST_F(ShippedDetector, FindsTwoPortraitsInOnePicture) {
  RedeyeRandom random(7919);
  std::vector<RedeyeEyes> truth;
  std::unique_ptr<JImage16> picture = renderPortrait(
      800, 600, {face(220, 260, 40, -0.04, 1, true), face(580, 240, 40, 0.06, 3, true)}, random, &truth);
  const Result &result = detect(*picture);
  EXPECT_EQ(result.status, 0);
  ASSERT_EQ(result.found.size(), 2u);
  EXPECT_EQ(result.redeyeCount, 2);
  for (const RE_SkinRegion *region : result.found)
    EXPECT_TRUE(onTheEyes(*region, truth[0]) || onTheEyes(*region, truth[1]));
  // True only when the pairs lie on opposite sides of x = 400, between faces centred at 220 and
  // 580. The loop above alone would also pass if both regions held the same face.
  EXPECT_NE(result.found[0]->pair.leftDefect.center[0] < 400, result.found[1]->pair.leftDefect.center[0] < 400);
}

TEST_F(ShippedDetector, FindsNothingWithoutRedOrWithoutAFace) {
  RedeyeRandom random(303);
  std::vector<std::unique_ptr<JImage16>> pictures;
  pictures.push_back(renderPortrait(800, 600, {face(400, 250, 40, 0.0, 2, false)}, random, nullptr));
  pictures.push_back(renderPortrait(800, 600, {}, random, nullptr));
  // These pictures have red in them but are not drawn as portraits, so red alone must not be
  // enough for a detection.
  for (int i = 0; i < 3; ++i) pictures.push_back(renderRedObjects(800, 600, random));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Result &result = detect(*pictures[i]);
    EXPECT_EQ(result.status, 0) << i;
    EXPECT_TRUE(result.found.empty()) << "picture " << i;
    EXPECT_EQ(result.redeyeCount, 0) << i;
  }
}

// What a detection leaves in each region of its list (times aside): the
// face found, the pair chosen and the decision.
using RegionOutcome = std::tuple<std::int16_t, std::int16_t, double, double, double, double, double, double, double,
                                 double, std::int32_t>;
// Copies plain values out of the list, so the outcome can be compared after the Result is gone.
// The doubles are later compared exactly, without a tolerance. A missing list gives an empty
// outcome.
std::vector<RegionOutcome> outcomeOf(const ShippedDetector::Result &result) {
  std::vector<RegionOutcome> outcome;
  if (result.regions == nullptr) return outcome;
  for (std::int32_t r = 1; r <= RE_SkinRegion::List_Size(result.regions.get()); ++r) {
    const RE_SkinRegion &region = result.regions.get()[r];
    outcome.emplace_back(region.isRedeye, region.resultRank, region.score, region.compositeDiscriminant,
                         region.face.score, region.pair.faceVerifier, region.pair.leftDefect.center[0],
                         region.pair.leftDefect.center[1], region.pair.rightDefect.center[0],
                         region.pair.rightDefect.center[1], region.face.candidateCount);
  }
  return outcome;
}

// Two pictures detected at once on two threads, sharing the parameter set
// and the face verifier, come out as each does alone.
TEST_F(ShippedDetector, TwoThreadsDetectAsOneAlone) {
  RedeyeRandom random(5151);
  std::vector<std::unique_ptr<JImage16>> pictures;
  pictures.push_back(renderPortrait(800, 600, {face(400, 250, 40, 0.05, 1, true)}, random, nullptr));
  pictures.push_back(renderPortrait(
      800, 600, {face(220, 260, 44, -0.04, 0, true), face(580, 240, 36, 0.06, 3, true)}, random, nullptr));
  std::vector<RegionOutcome> alone[2];
  for (int i = 0; i < 2; ++i) {
    const Result result = detectAlone(*pictures[i]);
    ASSERT_EQ(result.status, 0);
    // Without a red eye in each picture, the comparison below could pass on outcomes that hold no
    // decision worth comparing.
    ASSERT_GE(result.redeyeCount, 1) << "picture " << i << " gives no red eyes to compare";
    alone[i] = outcomeOf(result);
  }
  // Several rounds give the two threads more chances to overlap in different ways.
  for (int round = 0; round < 3; ++round) {
    std::vector<RegionOutcome> together[2];
    // Starts at a value other than success, so a status that was never stored can't pass for a
    // good run.
    std::int16_t status[2] = {-1, -1};
    {
      // The jthreads join when this block ends, so the results are read only after both threads
      // have finished. Each thread writes only its own array elements, and i is captured by value
      // because the loop goes on changing it.
      std::vector<std::jthread> threads;
      for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
          const Result result = detectAlone(*pictures[i]);
          status[i] = result.status;
          together[i] = outcomeOf(result);
        });
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(status[i], 0) << "round " << round << ", picture " << i;
      EXPECT_EQ(together[i], alone[i]) << "round " << round << ", picture " << i;
    }
  }
}

}  // namespace
