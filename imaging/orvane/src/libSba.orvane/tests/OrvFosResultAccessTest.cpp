// The film-order statistics' result access: the three per-scene arrays are
// released at most once, and the results are handed out only while valid.
#include <gtest/gtest.h>

#include "OrvFosCapabilityImpl.h"
#include "orvNoError.h"

namespace orv_fos_result_access_test {

class FosResultAccess : public ::testing::Test {
 protected:
  OrvFosCapabilityImpl impl{"sba", 3, 36, true, false, SbaFOSParams{}, nullptr};
  std::int16_t densities[3] = {};
  std::int8_t switches[3] = {};
  SbaFrameStats stats{};
};

TEST_F(FosResultAccess, FreeArraysReleasesThemOnceAndLeavesTheEntriesAlone) {
  // The entries point at members of the fixture, which were never allocated on their own, so
  // freeing the entries along with the arrays would be an invalid delete.
  impl.absDens.assign(2, densities);
  impl.ixData.assign(2, switches);
  impl.workspace.assign(2, &stats);
  impl.freeArrays();
  EXPECT_TRUE(impl.absDens.empty());
  EXPECT_TRUE(impl.ixData.empty());
  EXPECT_TRUE(impl.workspace.empty());
  // Clearing a vector keeps its storage; a capacity of 0 shows that the storage went too.
  EXPECT_EQ(impl.absDens.capacity(), 0u);
  impl.freeArrays();
  EXPECT_TRUE(impl.absDens.empty() && impl.ixData.empty() && impl.workspace.empty());
  EXPECT_EQ(densities[0], 0) << "what the entries pointed at stays";
}

TEST_F(FosResultAccess, ResultsAreHandedOutOnlyWhileValid) {
  ASSERT_EQ(impl.getError(), orvNoError);
  EXPECT_EQ(impl.getResults(), nullptr) << "before any analysis";
  impl.resultsValid = true;
  // The caller gets the address of the capability's own member, not a copy.
  EXPECT_EQ(impl.getResults(), &impl.results);
  impl.invalidate();
  EXPECT_EQ(impl.getResults(), nullptr) << "after a reset";
  impl.resultsValid = true;
  // The valid flag is still set here, so the error status alone has to hold the results back.
  impl.setStatus(OrvError::create(1, "test", "failed analysis", "test", 0));
  EXPECT_EQ(impl.getResults(), nullptr) << "an error status hides earlier results";
}

}  // namespace orv_fos_result_access_test
