// The capability base: its switches and its implementation object.
#include <gtest/gtest.h>

#include "OrvCapability.h"
#include "orvNoError.h"

namespace orv_capability_test {

// Counts its destructions in an integer owned by the test, which can still be read once the object
// is gone.
struct Impl : OrvObject {
  explicit Impl(int *destroyed_) : destroyed(destroyed_) {}
  ~Impl() override { ++*destroyed; }
  int *destroyed;
};

struct Facade : OrvCapability {
  explicit Facade(int *destroyed) { impl = new Impl(destroyed); }
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
};

TEST(OrvCapability, SwitchesAndTheOwnedImplementation) {
  int destroyed = 0;
  {
    // The pointer is the only holder of the facade, so the end of this block destroys it. A count
    // of exactly 1 afterwards shows that the base deleted the implementation, and did so once.
    const OrvCapabilityPtr facade(new Facade(&destroyed));
    EXPECT_TRUE(facade->isAnalysisEnabled);
    EXPECT_TRUE(facade->isExportEnabled);
    EXPECT_FALSE(facade->isDiagnosticsEnabled);
    EXPECT_FALSE(facade->isAnalysisComplete);
    facade->isAnalysisComplete = true;
    EXPECT_TRUE(facade->invalidateAnalysis() == orvNoError);
    EXPECT_FALSE(facade->isAnalysisComplete);
    EXPECT_TRUE(facade->resetAdjustments() == orvNoError);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace orv_capability_test
